#include "calling/calling_run.h"

#include <string>

#include "tui/window.h"
#include "ui/colours.h"
#include "ui/message.h"

namespace calling {
namespace {

constexpr int kTextEnd = 52;  // centred between interior columns 1 and 52
const std::string kBlanking(22, ' ');
const char kPleaseWait[] = "   ...please wait...  ";
const char* const kWarning[4] = {"WARNING!!!!", "Running this program too long can be dangerous",
                                 "to both yourself and our environment.",
                                 "Continue at your own risk."};

void Centred(tui::Window& w, int row, const std::string& text, uint8_t attr) {
  w.writeCentred(row, 1, kTextEnd, text, attr);
}

void ShowNoBirds(ui::Context& ctx) {
  ui::ShowMessage(ctx, {.title = " No Birds! ",
                        .width = 52,
                        .lines = {"You have not selected any birds or butterflies",
                                  "to call.  That's pretty silly, because Quillorax's",
                                  "Warbalon, version " WARBALON_VERSION " IS the world's best",
                                  "Avian Attraction Software.  You're kind of",
                                  "wasting all of this computing power by",
                                  "goofing around.  Please select some birds."}});
}

}  // namespace

int64_t PlayTone(ui::Context& ctx, uint16_t frequency, uint16_t length, int64_t atUs) {
  const int64_t end = atUs + int64_t(length) * 1000;
  // The PC's timer cannot divide down to 18 Hz or less: such a tone is a silence.
  if (frequency > 18) ctx.console.speaker().start(frequency, atUs);
  ctx.console.speaker().stop(end);
  return end;
}

void CallBirds(ui::Context& ctx) {
  {
    tui::Window w(ctx.console);
    w.set({.x1 = 14,
           .y1 = 5,
           .x2 = 66,
           .y2 = 15,
           .title = " Warbalon! ",
           .colours = ui::colours::kCallingWindow,
           .closeIcon = false});
    w.open();
    int32_t n = ctx.SelectedBirds.count();
    if (n == 0) ShowNoBirds(ctx);
    // The sound device is taken for the whole run, pauses included, and only for it.
    platform::Speaker& speaker = ctx.console.speaker();
    if (n > 0) speaker.beginRun(ctx.console.timelineNow());
    for (int32_t i = 1; i <= n; ++i) {
      Centred(w, 3, kBlanking, ui::colours::kCallingName);
      Centred(w, 4, kBlanking, ui::colours::kCallingCount);
      Centred(w, 2, " Now Calling the ", ui::colours::kCallingHeading);
      Centred(w, 3, ctx.SelectedBirds.text(i), ui::colours::kCallingName);
      Centred(w, 4, "(" + std::to_string(i) + " out of " + std::to_string(n) + ")",
              ui::colours::kCallingCount);
      Centred(w, 6, kWarning[0], ui::colours::kCallingWarning);
      for (int k = 1; k < 4; ++k) Centred(w, 6 + k, kWarning[k], ui::colours::kCallingWarningText);
      ctx.console.announce("Now Calling the " + ctx.SelectedBirds.text(i) + ", " +
                           std::to_string(i) + " out of " + std::to_string(n));
      if (i == 1) {
        // One announcement: its lines are one sentence broken to fit.
        std::string warning = kWarning[0];
        for (int k = 1; k < 4; ++k) warning += std::string(" ") + kWarning[k];
        ctx.console.announce(warning);
      }
      ctx.ReseedFromClock();
      // Each tone is drawn and handed to the speaker while the one before it sounds, so that
      // the speaker goes straight on from one to the next however late this thread wakes, and
      // before the wait, whose draw a stalled terminal may hold up.
      int64_t at = ctx.console.timelineNow();
      for (int t = 0; t < ctx.settings.callDuration; ++t) {
        uint16_t frequency = ctx.RandomBelow(1000);
        uint16_t length = uint16_t(800 + ctx.RandomBelow(400));
        const int64_t end = PlayTone(ctx, frequency, length, at);
        if (t > 0) ctx.console.delayUntil(at);
        at = end;
      }
      ctx.console.delayUntil(at);
      if (i < n) {
        Centred(w, 3, kBlanking, ui::colours::kCallingName);
        Centred(w, 4, kPleaseWait, ui::colours::kCallingPause);
        ctx.console.announce(kPleaseWait);  // said without the blanks around it
        ctx.console.delay(5000);
      }
    }
    if (n > 0) speaker.endRun(ctx.console.timelineNow());
  }
  ctx.FlushKeyboard();
}

}  // namespace calling

/*
 * Leads the user through up to four boxes and then, if nobody backed out, holds a window on the
 * screen for a minute and a half. The first box offers no real choice; each of the next three must
 * be answered with the go-on code, and the first other answer skips all that follows. Every path
 * ends by flushing the keyboard.
 */
#include <initializer_list>

#include "annoy/annoyances.h"
#include "tui/message_box.h"
#include "tui/window.h"
#include "ui/colours.h"
#include "ui/pad_centre.h"

namespace annoy {
namespace {

constexpr tui::FormCode kThanks = tui::FormCode::Finished;
// A code apart from Finished and Escaped, so that only a button carrying it counts as consent.
constexpr tui::FormCode kGoOn = tui::EndCode(9);
constexpr tui::FormCode kChickenOut = tui::FormCode::Escaped;

struct Choice {
  const char* text;
  tui::FormCode code;
};

// Builds one box, shows it and returns the code it ended with. The text is padded to 44 columns
// between two blank lines, and buttons are numbered from 1 in the order given.
tui::FormCode Ask(ui::Context& ctx, std::initializer_list<const char*> lines,
                  std::initializer_list<Choice> buttons) {
  tui::PromptBox box(ctx.console, tui::kSingleFrame, " Super Long Delay ");
  box.setLook(ctx.look);
  box.setColours(ui::colours::kAnnoy);
  box.setCloseIcon(false);
  box.addLine("");
  for (const char* line : lines) box.addLine(ui::PadCentre(line, 44));
  box.addLine("");
  int n = 1;
  for (const Choice& b : buttons) box.setButton(n++, b.text, b.code);
  return box.show();
}

}  // namespace

void SuperLongDelay(ui::Context& ctx) {
  bool goOn = true;
  // The answer is ignored: all three buttons carry the same code.
  Ask(ctx,
      {"This is going to be a REALLY long", "delay.  We just thought we'd warn",
       "you about it.  That's the type of", "folks we are: friendly."},
      {{" Gee, Thanks ", kThanks}, {" Gee, Thanks ", kThanks}, {" Gee, Thanks ", kThanks}});
  tui::FormCode last =
      Ask(ctx,
          {"On second thought, if we really", "were the friendly folks that we",
           "claimed to be, we would give you", "the chance to escape this terrible",
           "fate.  It's a REALLY long delay, and", "you might not want to sit through it."},
          {{" Delay Away ", kGoOn}, {" Chicken Out ", kChickenOut}});
  // Tested against the go-on code and not against Chicken Out, so any other ending also stops
  // here.
  if (last != kGoOn) goOn = false;
  if (goOn) {
    last = Ask(ctx,
               {"Are you absolutely sure about this?", "We're not talking about any wimpish",
                "delay here.  This is a biggie."},
               {{"  Go Ahead  ", kGoOn}, {" Chicken Out ", kChickenOut}});
    if (last != kGoOn) goOn = false;
  }
  if (goOn) {
    last = Ask(ctx,
               {"Obviously, you are quite deranged.", "We're not kidding about this.  It's a",
                "REALLY LONG delay.  Think again, and make ", "your choice wisely.  Thank you."},
               {{" Damn the Torpedos! ", kGoOn}, {"   OK, I give up.   ", kChickenOut}});
    if (last != kGoOn) goOn = false;
  }
  if (goOn) {
    tui::Window w(ctx.console);
    w.set({.x1 = 30,
           .y1 = 10,
           .x2 = 50,
           .y2 = 14,
           .colours = ui::colours::kAnnoy,
           .closeIcon = false});
    w.open();
    w.writeCentred(2, 1, 20, "Now Delaying.", ui::colours::kAnnoyText);
    // Three waits of 30,000 ms make 90 seconds, with the window open throughout.
    for (int i = 0; i < 3; ++i) ctx.console.delay(30000);
  }
  ctx.FlushKeyboard();
}

}  // namespace annoy

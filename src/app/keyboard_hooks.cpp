/*
 * Handles two keys that work outside the normal flow of a menu or form: one opens the help viewer
 * from the main menu, the other shows the time and credits over the options dialog. Both run
 * inside a loop that is still waiting for them, so one puts the busy state back and the other uses
 * up its event.
 */
#include "app/keyboard_hooks.h"

#include <cstdio>

#include "help/help_viewer.h"
#include "screen/keys.h"
#include "tui/message_box.h"
#include "ui/pad_centre.h"

namespace app {
namespace {

constexpr const char* kAuthors[] = {"Quentin Pembridge", "Maud Hollerith"};
constexpr const char* kTesters[] = {"Ignatius Flange", "Prudence Wobble", "Cornelius Tuft",
                                    "Edna Sprocket"};

}  // namespace

void HelpKeyHook(ui::Context& ctx, uint16_t) {
  bool was = ctx.console.setBusy(true);
  help::RunHelpViewer(ctx);
  ctx.console.setBusy(was);
}

std::string TimeText(int hour, int minute, int second) {
  // Hour 0 becomes 12, 12 stays 12 and 13 becomes 1.
  int h = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
  char buf[32];
  // The leading blank is for afternoon hours alone: 13:05:09 gives " 1:05:09 p.m.", but 1:05:09
  // gives "1:05:09 a.m." without one.
  std::snprintf(buf, sizeof buf, "%s%d:%02d:%02d%s", hour >= 13 && h < 10 ? " " : "", h, minute,
                second, hour < 12 ? " a.m." : " p.m.");
  return buf;
}

tui::FormCode TimeKeyHook(ui::Context& ctx, screen::Event& event) {
  if (event.code != screen::kAltT) return tui::FormCode::None;
  platform::TimeOfDay t = ctx.console.clock().timeOfDay();
  tui::MessageBox box(ctx.console, tui::kSingleFrame, " QuilloraxTime ");
  box.setLook(ctx.look);
  const std::string indent(16, ' ');
  box.addLine("");
  box.addLine(ui::PadCentre(TimeText(t.hour, t.minute, t.second), 32));
  box.addLine(std::string(31, '-'));
  box.addLine(ui::PadCentre("Warbalon " WARBALON_VERSION, 32));
  box.addLine("");
  box.addLine(std::string("  Written By:   ") + kAuthors[0]);
  box.addLine(indent + kAuthors[1]);
  box.addLine("");
  box.addLine(std::string("  Beta Testers: ") + kTesters[0]);
  for (int i = 1; i < 4; ++i) box.addLine(indent + kTesters[i]);
  box.addLine("");
  box.show();
  // The event is the caller's own object, so clearing its code here keeps Alt-T from reaching the
  // form's fields.
  event.code = screen::kNoKey;
  return tui::FormCode::None;
}

}  // namespace app

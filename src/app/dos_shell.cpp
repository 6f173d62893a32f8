#include "app/dos_shell.h"

#include "tui/message_box.h"
#include "tui/window.h"
#include "ui/colours.h"
#include "ui/pad_centre.h"

namespace app {

void ShellToDos(ui::Context& ctx, platform::ChildProcess& child, const std::string& interpreter) {
  static const char kReminder[] = "DOS Shell:  Type EXIT to return to Warbalon";
  tui::Window shell(ctx.console);
  shell.set({.frame = tui::kNoFrame, .colours = ui::colours::kShell, .closeIcon = false});
  shell.open();
  shell.write(1, 1, kReminder, ui::colours::kShellReminder);

  screen::Console& console = ctx.console;
  console.handOver();
  // The console's colour of the moment is the terminal's own, which Warbalon has not changed:
  // the child starts in it (on a white terminal, no grey-on-black strips).
  console.consoleDefaultColour();
  console.consoleClear();
  console.consoleLine(kReminder);
  console.consoleLine("");
  console.settle();
  int code = child.run(interpreter);
  console.takeBack();

  if (code != 0) {
    tui::MessageBox box(console, tui::kSingleFrame, " DOS Error ");
    box.addLine("");
    box.addLine(ui::PadCentre("DOS Reported an Error.", 40));
    box.addLine("");
    box.addLine(ui::PadCentre("Error #" + std::to_string(code), 40));
    if (code == 2) {
      box.addLine(ui::PadCentre("COMMAND.COM must be present", 40));
      box.addLine(ui::PadCentre("in the ROOT Directory.", 40));
    }
    box.addLine("");
    box.show();
  }
}

}  // namespace app

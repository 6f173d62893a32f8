#include "app/dos_shell.h"

#include <string>
#include <vector>

#include "tui/window.h"
#include "ui/colours.h"
#include "ui/message.h"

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
    std::vector<std::string> lines = {"DOS Reported an Error.", "",
                                      "Error #" + std::to_string(code)};
    if (code == 2)
      lines.insert(lines.end(), {"COMMAND.COM must be present", "in the ROOT Directory."});
    ui::ShowMessage(ctx, {.title = " DOS Error ", .width = 40, .lines = lines});
  }
}

}  // namespace app

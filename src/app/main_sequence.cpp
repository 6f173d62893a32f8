/*
 * Takes the program from start-up to its exit code. The context is built on the caller's console,
 * files and child process, then the console starts, the screen and lists are prepared, and the
 * title window and main menu run in turn. The console is stopped before any closing text is
 * written. An outer function wraps the run and turns the two exceptions it knows into exit codes.
 */
#include "app/main_sequence.h"

#include "app/main_menu.h"
#include "app/title_window.h"
#include "calling/bird_selection.h"
#include "tui/look.h"
#include "ui/colours.h"
#include "ui/fatal_error.h"

namespace app {
namespace {

void WriteFarewell(screen::Console& console) {
  console.consoleScrollAway();  // the user's earlier text stays in the scrollback
  console.consoleColour(ui::colours::kFarewellThanks);
  console.consoleClear();
  console.consoleLine("Hey, thanks for using Quillorax's Warbalon, version " WARBALON_VERSION ".");
  console.consoleLine("");
  console.consoleColour(ui::colours::kFarewellBook);
  console.consoleLine("For more information on butterflies, read");
  console.consoleLine("\"THE BUTTERFLY AND I\" by Lord Pembly Quoddle");
  console.consoleLine("");
  console.consoleColour(ui::colours::kFarewellAfter);
  console.consoleFinish();
  console.settle();
}

}  // namespace

void PrepareProgram(ui::Context& ctx) {
  ctx.HelpBaseName = "Warbalon";
  ctx.look.setMenuColours(ui::colours::kMenu);
  screen::TextScreen& s = ctx.console.screen();
  s.showCursor(false);
  s.fill(176, ui::colours::kDesktop);
  s.bar(1, 80, 25, ui::colours::kStatusBar);
  s.writeChars(12, 25, "\xb3");
  s.write(2, 25, "WARBALON", ui::colours::kStatusName);
  calling::BuildBirdLists(ctx);
  ctx.settings.invisibleWindowsOn = 1;
  ctx.settings.annoyOn = 1;
  // This counts tones, not seconds: CallBirds plays one tone of 800 to 1199 ms per count, so 15
  // gives a call of about 12 to 18 seconds.
  ctx.settings.callDuration = 15;
}

int RunWarbalon(screen::Console& console, platform::Files& files, platform::ChildProcess& child,
                const std::vector<std::string>& helpFolders) {
  ui::Context ctx(console, files, child);
  console.setProgramName("Warbalon");
  ctx.helpFolders = helpFolders;
  console.start();  // raw mode: Ctrl-C and Ctrl-Break are plain keys from here on
  ctx.ReseedFromClock();
  console.screen().showCursor(false);
  PrepareProgram(ctx);
  ShowTitleWindow(ctx);
  RunMainMenu(ctx);
  calling::ReleaseBirdLists(ctx);
  console.render();
  // The farewell must follow the stop, as it belongs on the user's own terminal and not on the
  // program's screen.
  console.stop();
  WriteFarewell(console);
  return 0;
}

int RunWarbalonToEnd(screen::Console& console, platform::Files& files,
                     platform::ChildProcess& child, const std::vector<std::string>& helpFolders) {
  // An exception skips the stop at the end of RunWarbalon, so both handlers make up for it first.
  try {
    return RunWarbalon(console, files, child, helpFolders);
  } catch (const screen::Hangup&) {
    console.stop();
    console.settle();
    // 128 plus 1, the number of SIGHUP, as shells report it.
    return 129;
  } catch (const ui::FatalError& e) {
    // The report comes after the terminal is the user's again, so that it can be read.
    console.stop();
    // A short read of the topic titles gives "Runtime error 100 while reading the help topics."
    console.consoleLine("Runtime error " + std::to_string(e.code) + " while " + e.where + ".");
    console.settle();
    return e.code;
  }
}

}  // namespace app

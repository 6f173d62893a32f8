// Warbalon in a web page: the same program over the page's terminal, WebAudio and the files
// embedded in it.
#include <emscripten.h>
#include <unistd.h>

#include <string>

#include "app/main_sequence.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/web_child_process.h"
#include "platform/web_speaker.h"
#include "platform/web_terminal.h"
#include "screen/console.h"
#include "ui/fatal_error.h"

// The page learns the end from the program itself: an exit after the waits that gave the page
// its turns does not always reach the runtime's own exit handler.
EM_JS(void, warbalon_ended, (int code), { Module.warbalonHost.ended(code); });

namespace {

int Run() {
  // The program's own folder, embedded: its help file and a few files for the file list.
  (void)!chdir("/warbalon");
  platform::WebTerminal terminal;
  platform::SystemClock clock;
  platform::WebSpeaker speaker;
  tui::Console console(terminal, clock, &speaker);
  platform::PosixFiles files;
  platform::WebChildProcess child;
  try {
    return app::RunWarbalon(console, files, child, {"/warbalon"});
  } catch (const tui::Hangup&) {
    console.stop();
    return 129;
  } catch (const ui::FatalError& e) {
    console.stop();
    console.consoleLine("Runtime error " + std::to_string(e.code) + " while " + e.where + ".");
    return e.code;
  }
}

}  // namespace

int main() {
  int code = Run();
  warbalon_ended(code);
  return code;
}

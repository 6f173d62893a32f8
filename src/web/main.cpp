// Warbalon in a web page: the same program over the page's terminal, WebAudio and the files
// embedded in it.
#include <emscripten.h>
#include <unistd.h>

#include "app/main_sequence.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/web_child_process.h"
#include "platform/web_speaker.h"
#include "platform/web_terminal.h"
#include "screen/console.h"

// The page learns the end from the program itself: an exit after the waits that gave the page
// its turns does not always reach the runtime's own exit handler.
EM_JS(void, warbalon_ended, (int code), { Module["warbalonHost"]["ended"](code); });

namespace {

int Run() {
  // The program's own folder, embedded: its help file and a few files for the file list.
  (void)!chdir("/warbalon");
  platform::WebTerminal terminal;
  platform::SystemClock clock;
  platform::WebSpeaker speaker;
  screen::Console console(terminal, clock, &speaker);
  platform::PosixFiles files;
  platform::WebChildProcess child;
  return app::RunWarbalonToEnd(console, files, child, {"/warbalon"});
}

}  // namespace

int main() {
  int code = Run();
  warbalon_ended(code);
  return code;
}

// Warbalon: the bird and butterfly caller.
#include <clocale>
#include <cstdio>

#include "app/main_sequence.h"
#include "platform/alsa_speaker.h"
#include "platform/child_process.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/posix_terminal.h"
#include "tui/console.h"
#include "ui/fatal_error.h"

int main() {
  std::setlocale(LC_CTYPE, "");
  if (const char* why = platform::PosixTerminal::unusable()) {
    std::fprintf(stderr, "warbalon: %s\n", why);
    return 2;
  }
  platform::PosixTerminal terminal;
  platform::SystemClock clock;
  platform::AlsaSpeaker speaker;
  tui::Console console(terminal, clock, &speaker);
  platform::PosixFiles files;
  platform::PosixChildProcess child;
  try {
    return app::RunWarbalon(console, files, child);
  } catch (const tui::Hangup&) {
    console.stop();
    return 129;
  } catch (const ui::FatalError& e) {
    // The report comes after the terminal is the user's again, so that it can be read.
    console.stop();
    std::printf("Runtime error %d while %s.\n", e.code, e.where.c_str());
    return e.code;
  }
}

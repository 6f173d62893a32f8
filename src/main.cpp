// Warbalon: the bird and butterfly caller.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/main_sequence.h"
#include "platform/alsa_speaker.h"
#include "platform/child_process.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/pc_speaker.h"
#include "platform/posix_terminal.h"
#include "screen/console.h"

namespace {

// After the current folder: the program's own folder (a build tree, an unpacked archive), then
// the data folder of an installed tree, found from the program so that the tree can move.
std::vector<std::string> HelpFolders() {
  std::string exe = platform::ExecutableFolder();
  if (exe.empty()) return {};
  return {exe, exe + (exe == "/" ? "" : "/") + "../share/warbalon"};
}

void PrintUsage() {
  std::printf(
      "Usage: warbalon [--sound=device|speaker|off] [--help | --version]\n"
      "\n"
      "Quillorax's Warbalon %s, \"The Bird and Butterfly Caller\": tag the birds and\n"
      "butterflies you want to call, set how long each call lasts, and let the computer\n"
      "call them with tones. A full-screen program for a terminal of at least 80 x 25.\n"
      "\n"
      "  --sound=device   the tones on the sound card (ALSA's default device); the default\n"
      "  --sound=speaker  the tones on the PC speaker (its input device, or the Linux console)\n"
      "  --sound=off      no sound; every tone keeps its length\n"
      "  The environment variable WARBALON_SOUND takes the same words; --sound wins.\n"
      "\n",
      WARBALON_VERSION);
  std::vector<std::string> folders = HelpFolders();
  if (folders.empty()) {
    // Where the program lies is not known (no /proc): only the current folder is searched.
    std::printf("The help file Warbalon.HLP is looked for in the current folder.\n");
  } else {
    std::printf("The help file Warbalon.HLP is looked for in the current folder, then in:\n");
    for (const std::string& folder : folders) std::printf("  %s\n", folder.c_str());
  }
  std::printf("\nMore in the manual: man warbalon\n");
}

// Descriptors 0-2 that the program was started without are opened on /dev/null, so that
// nothing of its own (the wake-up pipe, the sound device) takes their place and reaches the
// shell's child as its input or output.
void FillStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    int got = open("/dev/null", O_RDWR);
    if (got >= 0 && got != fd) {
      dup2(got, fd);
      close(got);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int answered = app::AnswerOptions(argc, argv, PrintUsage);
  if (answered >= 0) return answered;
  app::Sound sound;
  if (!app::ChooseSound(argc, argv, sound)) return 2;
  FillStandardDescriptors();
  std::setlocale(LC_CTYPE, "");
  if (const char* why = platform::PosixTerminal::unusable()) {
    std::fprintf(stderr, "warbalon: %s\n", why);
    return 2;
  }
  // The speaker is opened before the screen is touched: without one the user hears why on the
  // terminal as it was.
  std::unique_ptr<platform::Speaker> speaker;
  if (sound == app::Sound::Speaker) {
    std::string why;
    speaker = platform::PcSpeaker::open(0, why);
    if (!speaker) {
      std::fprintf(stderr, "warbalon: --sound=speaker: %s\n", why.c_str());
      return 2;
    }
  } else if (sound == app::Sound::Off) {
    speaker = std::make_unique<platform::NullSpeaker>();
  }
  try {
    platform::PosixTerminal terminal;
    platform::SystemClock clock;
    if (!speaker) speaker = std::make_unique<platform::AlsaSpeaker>();
    screen::Console console(terminal, clock, speaker.get());
    platform::PosixFiles files;
    platform::PosixChildProcess child;
    return app::RunWarbalonToEnd(console, files, child, HelpFolders());
  } catch (const std::system_error& e) {
    // The terminal would not take the program's modes: it is left as it was.
    std::fprintf(stderr, "warbalon: %s\n", e.what());
    return 2;
  }
}

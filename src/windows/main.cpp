// Warbalon on Windows: the same program on the console's own cells.
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/main_sequence.h"
#include "platform/child_process.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/windows_speaker.h"
#include "platform/windows_terminal.h"
#include "screen/console.h"
#include "text/pc_charset.h"

namespace {

// After the current folder: the program's own.
std::vector<std::string> HelpFolders() {
  // An empty folder name gives an empty list, on which PrintUsage ends its sentence with a full
  // stop instead of listing folders.
  std::string exe = platform::ExecutableFolder();
  if (exe.empty()) return {};
  return {exe};
}

void PrintUsage() {
  std::printf(
      "Usage: warbalon [--sound=device|off] [--help | --version]\n"
      "\n"
      "Quillorax's Warbalon %s, \"The Bird and Butterfly Caller\": tag the birds and\n"
      "butterflies you want to call, set how long each call lasts, and let the computer\n"
      "call them with tones. A full-screen program for a console window of at least 80 x 25.\n"
      "\n"
      "  --sound=device   the tones on the sound card; the default\n"
      "  --sound=off      no sound; every tone keeps its length\n"
      "  The environment variable WARBALON_SOUND takes the same words; --sound wins.\n"
      "\n",
      WARBALON_VERSION);
  std::vector<std::string> folders = HelpFolders();
  std::printf("The help file Warbalon.HLP is looked for in the current folder%s\n",
              folders.empty() ? "." : ", then in:");
  for (const std::string& folder : folders) std::printf("  %s\n", folder.c_str());
  std::printf("\nMore in README.txt, beside warbalon.exe.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // A negative result means go on; zero or more is the exit code, returned before the console is
  // touched.
  int answered = app::AnswerOptions(argc, argv, PrintUsage);
  if (answered >= 0) return answered;
  app::Sound sound;
  if (!app::ChooseSound(argc, argv, sound)) return 2;
  if (sound == app::Sound::Speaker) {
    // Windows lets no program drive the PC speaker itself (its Beep goes to the sound card).
    std::fprintf(stderr,
                 "warbalon: --sound=speaker: Windows gives programs no way to the PC speaker "
                 "itself; --sound=device plays the tones on the sound card.\n");
    return 2;
  }
  // Asked before the terminal object exists, so the reason goes out as plain text on stderr.
  if (const char* why = platform::WindowsConsoleTerminal::unusable()) {
    std::fprintf(stderr, "warbalon: %s\n", why);
    return 2;
  }
  // Every PC character has its Unicode character in the console's range (no surrogates).
  wchar_t glyphs[256];
  // wchar_t has 16 bits on Windows: the cast keeps a code point whole only below 0x10000.
  for (int ch = 0; ch < 256; ++ch) glyphs[ch] = wchar_t(text::PcToUnicode(uint8_t(ch)));
  // A system_error thrown in here unwinds the console, the speaker and the terminal before the
  // handler prints, so the message comes after the terminal's destructor has run.
  try {
    platform::WindowsConsoleTerminal terminal(glyphs, L"Warbalon");
    platform::SystemClock clock;
    // The console gets only a bare pointer, and this unique_ptr keeps the ownership. Declared
    // before the console, the speaker is destroyed after it; keep that order.
    std::unique_ptr<platform::Speaker> speaker;
    // Sound::Speaker has already returned above, so the else branch is for the sound card.
    if (sound == app::Sound::Off)
      speaker = std::make_unique<platform::NullSpeaker>();
    else
      speaker = std::make_unique<platform::WaveOutSpeaker>();
    screen::Console console(terminal, clock, speaker.get());
    platform::WindowsFiles files;
    platform::WindowsChildProcess child;
    return app::RunWarbalonToEnd(console, files, child, HelpFolders());
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "warbalon: %s\n", e.what());
    return 2;
  }
}

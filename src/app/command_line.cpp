#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace app {
namespace {

// What was printed reached its place (not a full disk, not a closed output): exit code 0,
// else a word on standard error and 1.
int Printed() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "warbalon: could not write to standard output\n");
  return 1;
}

}  // namespace

int AnswerOptions(int argc, char** argv, void (*printUsage)()) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      printUsage();
      return Printed();
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("warbalon %s\n", WARBALON_VERSION);
      return Printed();
    }
  }
  return -1;
}

bool ChooseSound(int argc, char** argv, const char* env, Sound& sound, std::string& error) {
  const char* word = env && *env ? env : nullptr;
  const char* from = "WARBALON_SOUND";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--sound=", 8) == 0) {
      word = argv[i] + 8;
      from = "--sound";
    } else if (std::strcmp(argv[i], "--sound") == 0) {
      word = i + 1 < argc ? argv[++i] : "";
      from = "--sound";
    }
  }
  sound = Sound::Device;
  if (!word) return true;
  const std::string w(word);
  if (w == "device") return true;
  if (w == "speaker") {
    sound = Sound::Speaker;
    return true;
  }
  if (w == "off") {
    sound = Sound::Off;
    return true;
  }
  // The word as the user typed it, without what a terminal would take for its own.
  std::string shown;
  for (char c : w) shown += (unsigned char)c < 0x20 || c == 0x7f ? '?' : c;
  error = std::string(from) + ": \"" + shown +
          "\" is no sound: choose device (the sound card), speaker (the PC speaker) or off";
  return false;
}

bool ChooseSound(int argc, char** argv, Sound& sound) {
  std::string error;
  if (ChooseSound(argc, argv, std::getenv("WARBALON_SOUND"), sound, error)) return true;
  std::fprintf(stderr, "warbalon: %s\n", error.c_str());
  return false;
}

}  // namespace app

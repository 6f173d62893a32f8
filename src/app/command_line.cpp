#include "app/command_line.h"

#include <cstdio>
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

}  // namespace app

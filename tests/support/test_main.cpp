// The tests' entry point: GoogleTest's own flags, and --rewrite-pictures, which writes the
// screens as they are over their pictures after an intended change (every picture check of
// that run then fails, so that a rewrite is never taken for a pass).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "screen_picture.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rewrite-pictures") == 0) {
      pictures::SetRewriting(true);
    } else {
      std::fprintf(stderr, "%s: unknown argument %s (only --rewrite-pictures)\n", argv[0], argv[i]);
      return 2;
    }
  }
  return RUN_ALL_TESTS();
}

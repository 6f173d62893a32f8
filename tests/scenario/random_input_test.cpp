// The whole program under a long stream of random keys, mouse reports, raw bytes and resizes:
// whatever it meets, it neither crashes nor hangs, and it ends normally or at the hangup.
#include <random>

#include "app/main_sequence.h"
#include "harness.h"

namespace {

// One program run against a fresh set of doubles.
struct Rig {
  platform::FakeClock clock;
  platform::FakeTerminal term{clock};
  platform::FakeSpeaker speaker;
  screen::Console console{term, clock, &speaker};
  platform::FakeFiles files;
  platform::FakeChildProcess child;

  Rig() {
    files.dirs["/"] = {{"Warbalon.HLP", platform::kArchive, 0, 0, 0},
                       {"nest", platform::kDirectory, 0, 0, 0}};
    files.dirs["/nest"] = {{"egg", platform::kArchive | platform::kReadOnly, 0, 0, 0}};
    std::string help;
    for (const char* title : {"One", "Two", "Three", "Four", "Five", "Six"})
      help += HelpRecord(title, {"a line", "\x1b[2Jcontrol"});
    files.contents["/Warbalon.HLP"] = help;
  }
};

std::string Token(std::mt19937& rng) {
  static const char* const keys[] = {
      "\x1b[A",   "\x1b[B",   "\x1b[C",     "\x1b[D",     "\x1b[1~", "\x1b[4~",   "\x1b[5~",
      "\x1b[6~",  "\r",       "\x1b",       "\t",         "\x1b[Z",  " ",         "\x1bOP",
      "\x1b[15~", "\x1b[21~", "\x1b[15;5~", "\x1b[15;3~", "\x1bt",   "\x1bu",     "1",
      "5",        "9",        "\x7f",       "\x1b[3~",    "\x1b[2~", "\x1b[5;5~", "\x1b[6;5~"};
  auto pick = [&](uint32_t n) { return uint32_t(rng() % n); };
  switch (pick(10)) {
    case 0: {  // raw bytes
      std::string b;
      for (uint32_t i = 0, n = 1 + pick(6); i < n; ++i) b += char(rng());
      return b;
    }
    case 1:
    case 2: {  // the mouse, somewhere on or off the screen
      static const char* const kinds[] = {"0;%u;%uM", "0;%u;%um", "32;%u;%uM", "2;%u;%uM"};
      char b[48];
      std::snprintf(b, sizeof b, "\x1b[<%s", kinds[pick(4)]);
      char out[64];
      std::snprintf(out, sizeof out, b, 1 + pick(90), 1 + pick(30));
      return out;
    }
    default:
      return keys[pick(sizeof keys / sizeof *keys)];
  }
}

struct Step {
  std::string bytes;
  int gapMs;
  int cols = 0, rows = 0;  // a resize instead
};

TEST(RandomInput, NeitherCrashesNorHangs) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::vector<Step> steps;
    for (int i = 0; i < 3000; ++i) {
      if (rng() % 200 == 0) {
        bool small = rng() % 2;
        steps.push_back(
            {"", 0, small ? 70 : 80 + int(rng() % 20), small ? 20 : 25 + int(rng() % 10)});
      }
      steps.push_back({Token(rng), int(rng() % 3 == 0 ? rng() % 2000 : rng() % 40)});
    }
    // Each time the stream quits the program, a new run takes the rest of it.
    size_t next = 0;
    while (next < steps.size()) {
      Rig rig;
      for (size_t i = next; i < steps.size(); ++i) {
        if (steps[i].cols)
          rig.term.resize(steps[i].cols, steps[i].rows);
        else
          rig.term.bytes(steps[i].bytes, steps[i].gapMs);
      }
      int code = -1;
      try {
        code = app::RunWarbalon(rig.console, rig.files, rig.child);
      } catch (const screen::Hangup&) {
        code = -1;  // the stream ran out
      }
      ASSERT_TRUE(code == 0 || code == -1) << code;
      EXPECT_EQ(rig.files.cwd, "/") << "the current directory is always given back";
      size_t used = steps.size() - next - rig.term.stepsLeft();
      ASSERT_TRUE(code == -1 || used > 0);
      next += used;
    }
  }
}

}  // namespace

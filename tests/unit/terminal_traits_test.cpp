#include <gtest/gtest.h>

#include "platform/posix_terminal.h"

using platform::ColourMode;

TEST(TerminalTraits, ColourModeAndCharacterSet) {
  struct Case {
    const char* term;
    const char* colorterm;
    const char* codeset;
    ColourMode colours;
    bool utf8;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, "UTF-8", ColourMode::Xterm256, true},
      {"tmux-256color", "", "UTF-8", ColourMode::Xterm256, true},
      {"xterm", nullptr, "UTF-8", ColourMode::Ansi16, true},
      {"xterm-256color", "truecolor", "UTF-8", ColourMode::TrueColour, true},
      {"screen", "24bit", "ANSI_X3.4-1968", ColourMode::TrueColour, false},
      {"linux", nullptr, "UTF-8", ColourMode::Ansi8, true},
      {"vt100", nullptr, "ISO-8859-1", ColourMode::Ansi8, false},
      {nullptr, nullptr, nullptr, ColourMode::Ansi16, false},
  };
  for (const Case& c : cases) {
    platform::TerminalTraits t = platform::DetectTraits(c.term, c.colorterm, c.codeset);
    EXPECT_EQ(t.colours, c.colours) << (c.term ? c.term : "(none)");
    EXPECT_EQ(t.utf8, c.utf8) << (c.term ? c.term : "(none)");
  }
}

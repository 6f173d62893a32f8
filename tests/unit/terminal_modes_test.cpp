/*
 * Feeds recorded terminal answers to a parser that takes the replies out of the input and leaves
 * the typed keys. The mode states it gathers then go into the string that gives the terminal back
 * as it was found. The string that takes the terminal over is checked with and without the mouse.
 * Replies may be split across reads, so feed is called for each read, and finish comes once no
 * more input is expected.
 */
#include "platform/terminal_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ModeReplies;
using platform::ModeState;

TEST(TerminalModes, TheAnswersAreReadOutOfTheInputAndKeysKept) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::string keys;
    bool done;
  };
  const Case cases[] = {
      {"whole", {"\x1b[?2004;1$y\x1b[?7;2$y\x1b[?1;2c"}, "", true},
      {"in pieces", {"\x1b", "[?20", "04;1$", "y\x1b[?7;2$y\x1b[", "?62;22c"}, "", true},
      {"keys among them", {"a\x1b[?2004;1$y\x1b[Ab\x1b[?7;2$y", "\x1b[?62c\r"}, "a\x1b[Ab\r", true},
      {"no device attributes yet", {"\x1b[?2004;1$y\x1b[?7;2$y"}, "", false},
      {"a lone Esc typed", {"\x1b[?2004;1$y\x1b[?7;2$y\x1b"}, "\x1b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModeReplies r;
    std::string keys;
    for (const std::string& read : c.reads) r.feed(read, keys);
    // The device attributes answer, ending in c, is what completes the exchange; both mode answers
    // without it leave this false.
    EXPECT_EQ(r.done(), c.done);
    // An Esc at the end of a read may be the start of a reply, as in the case sent in pieces. Here
    // it is known to be a key and must come out as one.
    r.finish(keys);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(r.modes().of(2004), ModeState::Set);
    EXPECT_EQ(r.modes().of(7), ModeState::Reset);
    EXPECT_EQ(r.modes().of(1000), ModeState::Unknown);
  }
}

TEST(TerminalModes, UnknownAndPermanentAnswers) {
  ModeReplies r;
  std::string keys;
  // In a mode report 0 means not recognised, 1 set, 2 reset, 3 permanently set and 4 permanently
  // reset. The permanent answers count as plain set and reset.
  r.feed("\x1b[?1000;0$y\x1b[?25;3$y\x1b[?66;4$y\x1b[?9999;1$y\x1b[?c", keys);
  EXPECT_EQ(keys, "");
  EXPECT_EQ(r.modes().of(1000), ModeState::Unknown);
  EXPECT_EQ(r.modes().of(25), ModeState::Set);
  EXPECT_EQ(r.modes().of(66), ModeState::Reset);
}

// A terminal that answered gets each mode back by itself as the user had it, whatever its
// saved slot holds; one that did not, the usual defaults, then what it saved.
TEST(TerminalModes, TheGiveBackSetsKnownModesLast) {
  ModeReplies r;
  std::string keys;
  r.feed("\x1b[?2004;1$y\x1b[?7;2$y\x1b[?66;1$y\x1b[?c", keys);
  std::string out = platform::GiveBackModes(r.modes());
  EXPECT_EQ(out.find("\x1b[?2004l"), std::string::npos);
  EXPECT_NE(out.find("\x1b[?1000l"), std::string::npos);
  // The explicit setting must follow the last restore, or a stale saved value would win.
  EXPECT_GT(out.rfind("\x1b[?2004h"), out.rfind("\x1b[?2004r"));
  EXPECT_GT(out.rfind("\x1b[?7l"), out.rfind("\x1b[?7r"));
  EXPECT_GT(out.rfind("\x1b="), out.rfind("\x1b[?66r"));
  // Saved again after the restore, one mode a sequence.
  EXPECT_GT(out.find("\x1b[?2004s"), out.find("\x1b[?2004r"));
  EXPECT_EQ(out.find(";"), std::string::npos) << "one parameter a save or restore";

  std::string unknown = platform::GiveBackModes({});
  // With no answers the order turns round: the default goes first, so that a value the terminal
  // did save overrides it.
  EXPECT_LT(unknown.find("\x1b[?2004l"), unknown.find("\x1b[?2004r"));
  EXPECT_LT(unknown.find("\x1b>"), unknown.find("\x1b[?66r"));
  EXPECT_EQ(unknown.find("\x1b[?1036l"), std::string::npos) << "Alt is never switched off";
}

TEST(TerminalModes, MouseReportingOnlyWhenWanted) {
  EXPECT_NE(platform::TakeModes(true).find("\x1b[?1002h"), std::string::npos);
  std::string off = platform::TakeModes(false);
  for (const char* mode : {"\x1b[?1000h", "\x1b[?1002h", "\x1b[?1006h"})
    EXPECT_EQ(off.find(mode), std::string::npos);
  EXPECT_NE(off.find("\x1b="), std::string::npos) << "keypad mode";
}

}  // namespace

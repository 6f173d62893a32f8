#include "screen/input_parser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint16_t> Codes(const std::vector<std::string>& reads, bool silenceAfter = true) {
  screen::InputParser p;
  std::vector<uint16_t> out;
  screen::Event ev;
  for (const std::string& r : reads) {
    p.feed(r.data(), r.size());
    while (p.next(ev)) out.push_back(ev.code);
  }
  if (silenceAfter) p.timeout();
  while (p.next(ev)) out.push_back(ev.code);
  return out;
}

using V = std::vector<uint16_t>;
using namespace screen;  // the key names

// Keys the program has no use for, by their BIOS codes, and the PC characters typed here.
constexpr uint16_t kF4 = 256 + 62, kShiftF1 = 256 + 84, kShiftF5 = 256 + 88, kCtrlF1 = 256 + 94;
constexpr uint16_t kCtrlLeft = 256 + 115, kAltDown = 256 + 160;
constexpr uint16_t kAltBackspace = 256 + 14, kAltQ = 256 + 16, kAltW = 256 + 17, kAltI = 256 + 23;
constexpr uint16_t kPound = 156, kLightShade = 176, kDegree = 248;

TEST(InputParser, KeysInEveryCommonForm) {
  struct Case {
    const char* bytes;
    V codes;
  };
  const Case cases[] = {
      {"a", {'a'}},
      {"\r", {kEnter}},
      {"\t", {kTab}},
      {"\x7f", {kBackspace}},
      {"\x08", {kBackspace}},
      {"\x03", {3}},           // Ctrl-C is a key
      {"\x1a\x1c", {26, 28}},  // other controls are their own codes
      {"\x1b[A", {kUp}},
      {"\x1bOB", {kDown}},
      {"\x1b[C", {kRight}},
      {"\x1b[D", {kLeft}},
      {"\x1b[1~", {kHome}},
      {"\x1b[H", {kHome}},
      {"\x1bOH", {kHome}},
      {"\x1b[7~", {kHome}},
      {"\x1b[4~", {kEnd}},
      {"\x1b[F", {kEnd}},
      {"\x1bOF", {kEnd}},
      {"\x1b[8~", {kEnd}},
      {"\x1b[2~", {kIns}},
      {"\x1b[3~", {kDel}},
      {"\x1b[5~", {kPgUp}},
      {"\x1b[6~", {kPgDn}},
      {"\x1bOP", {kF1}},
      {"\x1b[11~", {kF1}},
      {"\x1b[[A", {kF1}},
      {"\x1bOS", {kF4}},
      {"\x1b[[E", {kF5}},
      {"\x1b[15~", {kF5}},
      {"\x1b[21~", {kF10}},
      {"\x1b[24~", {kF12}},
      {"\x1b[Z", {kShiftTab}},
      {"\x1b[15;5~", {kCtrlF5}},
      {"\x1b[15^", {kCtrlF5}},
      {"\x1b[15;3~", {kAltF5}},
      {"\x1b[5;5~", {kCtrlPgUp}},
      {"\x1b[6;5~", {kCtrlPgDn}},
      {"\x1b[5^", {kCtrlPgUp}},
      {"\x1b[6^", {kCtrlPgDn}},
      {"\x1b[1;5P", {kCtrlF1}},
      {"\x1b[1;2P", {kShiftF1}},
      {"\x1b[1;2A", {kUp}},
      {"\x1b[1;5D", {kCtrlLeft}},
      {"\x1b[1;3B", {kAltDown}},
      {"\x1b[28~", {kShiftF5}},
      {"\x1bt", {kAltT}},
      {"\x1bu", {kAltU}},
      {"\x1bT", {kAltT}},
      {"\x1bq", {kAltQ}},
      {"\x1b\x7f", {kAltBackspace}},
      {"\x1bOM", {kEnter}},
      {"\x1bOq", {'1'}},
      {"\x1b", {kEsc}},
      {"\x1b\x1b", {kEsc, kEsc}},
      // A lone Esc that GNU screen held back until the next key: both keys, never Alt.
      {"\x1b\t", {kEsc, kTab}},
      {"\x1b\r", {kEsc, kEnter}},
      // st outside keypad mode: Delete and Insert, never F1.
      {"\x1b[P", {kDel}},
      {"\x1b[4h", {kIns}},
      {"\xc2\xa3", {kPound}},
      {"\xe2\x96\x91", {kLightShade}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Codes({c.bytes}), c.codes) << testing::PrintToString(c.bytes);
}

TEST(InputParser, SequencesSplitAcrossReadsAreJoined) {
  EXPECT_EQ(Codes({"\x1b", "[", "A"}), V{kUp});
  EXPECT_EQ(Codes({"\x1b[1", "5;5", "~"}), V{kCtrlF5});
  EXPECT_EQ(Codes({"\xe2\x96", "\x91"}), V{kLightShade});
  EXPECT_EQ(Codes({"\x1b[<0;10", ";5M"}), V{screen::kMouseDown});
}

TEST(InputParser, MalformedUnknownAndPastedInputIsConsumedWhole) {
  struct Case {
    std::vector<std::string> reads;
    V codes;
  };
  const Case cases[] = {
      {{"\x1b[99~x"}, {'x'}},            // unknown key number
      {{"\x1b[?1;2cx"}, {'x'}},          // device attributes reply
      {{"\x1b[I\x1b[Ox"}, {'x'}},        // focus reports
      {{"\x1b]0;title\x07x"}, {'x'}},    // a string sequence
      {{"\x1bP1$r0;1m\x1b\\x"}, {'x'}},  // a DCS reply is no Alt-P
      {{"\x1bP>|XTerm(", "379)\x1b", "\\x"}, {'x'}},
      {{"\x1bP" + std::string(9000, '1'), "15\x1b\\x"}, {'x'}},
      {{"\x1b[200~rm -rf\r\x1b[201~x"}, {'x'}},  // bracketed paste
      {{"\x1b[200~abc", "def\x1b[2", "01~x"}, {'x'}},
      {{"\x1b[12\x03"}, {3}},  // broken by a control: the control survives
      // Longer than any terminal sends: dropped whole however the reads split it.
      {{"\x1b[" + std::string(5000, '1') + "Ax"}, {'x'}},
      {{"\x1b[" + std::string(4000, '1'), std::string(4000, '1'), "1;2", "Ax"}, {'x'}},
      {{"\x1bO" + std::string(9000, '5'), "Px"}, {'x'}},
      {{"\x1bO" + std::string(5000, '5') + "\x06x"}, {6, 'x'}},
      {{"\x1b]0;" + std::string(9000, 't'), "t\x07x"}, {'x'}},
      // Its end in the same read as its start: what follows is read as when split.
      {{"\x1b]0;" + std::string(5000, 't') + "\x07x"}, {'x'}},
      {{"\x1b]0;" + std::string(5000, 't') + "\x1b"}, {kEsc}},
      {{"\x1b]0;" + std::string(4000, 't'), std::string(1000, 't') + "\x1b"}, {kEsc}},
      {{"\x1b[" + std::string(9000, '1'), "\rx"}, {kEnter, 'x'}},  // a control ends it
      {{"\x1b["}, {}},                                             // truncated, then silence
      {{"\xff\xfe\xc3(x"}, {'(', 'x'}},                            // invalid UTF-8
      {{"\xe2\x98\xba"}, {}},  // a typed symbol is not a control key
  };
  for (const Case& c : cases) EXPECT_EQ(Codes(c.reads), c.codes) << testing::PrintToString(c.reads);
}

TEST(InputParser, MouseInSgrAndX10Forms) {
  screen::InputParser p;
  std::string in =
      "\x1b[<0;10;5M\x1b[<32;11;6M\x1b[<0;11;6m"  // press, drag, release
      "\x1b[<2;1;1M\x1b[<64;1;1M\x1b[<35;1;1M"    // right button, wheel up, plain motion
      "\x1b[<65;3;4M\x1b[<66;1;1M"                // wheel down, sideways (dropped)
      "\x1b[<0;99999999;5M"                       // huge coordinates
      "\x1b[M +&\x1b[M#+&";                       // X10 press at (11, 6), release
  p.feed(in.data(), in.size());
  struct Want {
    uint16_t code;
    int col, row;
  };
  const Want want[] = {
      {screen::kMouseDown, 10, 5},      {screen::kMouseDrag, 11, 6}, {screen::kMouseUp, 11, 6},
      {screen::kMouseOther, 1, 1},      {screen::kWheelUp, 1, 1},    {screen::kWheelDown, 3, 4},
      {screen::kMouseDown, 9999999, 5}, {screen::kMouseDown, 11, 6}, {screen::kMouseUp, 11, 6}};
  screen::Event ev;
  for (const Want& w : want) {
    ASSERT_TRUE(p.next(ev));
    EXPECT_EQ(ev.code, w.code);
    EXPECT_EQ(ev.col, w.col);
    EXPECT_EQ(ev.row, w.row);
  }
  EXPECT_FALSE(p.next(ev));
}

// xterm's default Alt sets the eighth bit, and tmux or screen cannot switch it to ESC: Alt-t
// comes as 0xF4, in UTF-8 as ô. Letters of the Latin-1 letter rows are Alt and the letter;
// other characters stay what they are.
TEST(InputParser, EighthBitLettersAreAltLetters) {
  struct Case {
    bool utf8;
    std::string bytes;
    std::vector<uint16_t> codes;
  };
  const Case cases[] = {
      {true, "\xc3\xb4", {screen::kAltT}},            // ô
      {true, "\xc3\xb5", {screen::kAltU}},            // õ
      {true, "\xc3\x94", {screen::kAltT}},            // Ô: Alt-Shift-T
      {true, "\xc3\xa9", {kAltI}},                    // é: Alt-I
      {true, "\xc3\xb7", {kAltW}},                    // ÷ is Alt-W
      {true, "\xc2\xb0\xc2\xa3", {kDegree, kPound}},  // ° and £ are no letters
      {false, "\xf4\xf5", {screen::kAltT, screen::kAltU}},
      {false, "\xa3", {kPound}},
  };
  for (const Case& c : cases) {
    screen::InputParser p(c.utf8);
    p.feed(c.bytes.data(), c.bytes.size());
    std::vector<uint16_t> got;
    for (screen::Event ev; p.next(ev);) got.push_back(ev.code);
    EXPECT_EQ(got, c.codes) << testing::PrintToString(c.bytes) << (c.utf8 ? " UTF-8" : " Latin-1");
  }
}

// A bracketed paste lasts until its end marker however far apart its pieces come; a silence
// of the paste wait ends one whose end is lost, and keys count again.
TEST(InputParser, APasteLastsUntilItsEndMarkerOrALongSilence) {
  screen::InputParser p;
  std::vector<uint16_t> got;
  auto feed = [&](const std::string& s) {
    p.feed(s.data(), s.size());
    for (screen::Event ev; p.next(ev);) got.push_back(ev.code);
  };
  feed("\x1b[200~Bluejay \rCardinal");
  EXPECT_TRUE(p.pasting());
  p.timeout();  // a gap between the pieces as long as the lost end's wait
  feed("x");
  EXPECT_EQ(got, std::vector<uint16_t>{'x'}) << "a paste cut short ends, and keys count";
  got.clear();
  feed("\x1b[200~one half ");
  feed("\r the other half\x1b[201~y");
  EXPECT_FALSE(p.pasting());
  EXPECT_EQ(got, std::vector<uint16_t>{'y'});
}

TEST(InputParser, IncompleteUntilTheSequenceEnds) {
  screen::InputParser p;
  p.feed("\x1b[1;5", 5);
  EXPECT_TRUE(p.incomplete());
  p.feed("H", 1);
  EXPECT_FALSE(p.incomplete());
  p.feed("\x1b", 1);
  EXPECT_TRUE(p.incomplete());
}

// A flush drops what was read, and a paste begun before it ends after it, dropped whole.
TEST(InputParser, AFlushDropsWhatWasBegunBeforeIt) {
  struct Case {
    const char* name;
    std::vector<std::string> before, after;
    V codes;
  };
  const Case cases[] = {
      {"a paste under way", {"\x1b[200~first half"}, {" second\rhalf\x1b[201~", "x"}, {'x'}},
      {"a paste's end marker cut", {"\x1b[200~text\x1b[20"}, {"1~x"}, {'x'}},
      {"a half sequence", {"\x1b["}, {"x"}, {'x'}},
      {"a lone Esc", {"\x1b"}, {}, {}},
      {"keys read", {"ab\x1b[A"}, {"c"}, {'c'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen::InputParser p;
    screen::Event ev;
    for (const std::string& r : c.before) p.feed(r.data(), r.size());
    p.flush();
    V got;
    for (const std::string& r : c.after) {
      p.feed(r.data(), r.size());
      while (p.next(ev)) got.push_back(ev.code);
    }
    p.timeout();
    while (p.next(ev)) got.push_back(ev.code);
    EXPECT_EQ(got, c.codes);
    EXPECT_FALSE(p.pasting());
  }
}

}  // namespace

#include "screen/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "text/pc_charset.h"

using platform::ColourMode;

namespace {

std::string Frame(screen::Renderer& r, const screen::TextScreen& s, int cols = 80, int rows = 25) {
  return r.frame(s, {cols, rows});
}

TEST(Renderer, AOneLineChangeStaysSmall) {
  screen::TextScreen s;
  s.fill(176, 29);
  screen::Renderer r({ColourMode::Xterm256, true});
  std::string full = Frame(r, s);
  EXPECT_GT(full.size(), 2000u * 3);
  s.write(13, 25, "Select Birds to call.", 112);
  std::string one = Frame(r, s);
  EXPECT_EQ(one, "\x1b[25;13H\x1b[38;5;16;48;5;248mSelect Birds to call.");
  EXPECT_EQ(Frame(r, s), "");
  // Two changes on one row: the cursor skips forward instead of being placed again.
  s.put(1, 1, 'a', 29);
  s.put(4, 1, 'b', 29);
  EXPECT_EQ(Frame(r, s), "\x1b[1;1H\x1b[38;5;207;48;5;19ma\x1b[2Cb");
}

// The hidden cursor ends each frame on the focus: one move at most, none when it is there.
TEST(Renderer, TheCursorEndsOnTheFocus) {
  screen::TextScreen s;
  s.fill(176, 29);
  screen::Renderer r({ColourMode::Xterm256, true});
  s.placeCursor(8, 7);
  EXPECT_TRUE(Frame(r, s).ends_with("\x1b[7;8H"));
  EXPECT_EQ(Frame(r, s), "") << "already there";
  s.placeCursor(8, 9);
  EXPECT_EQ(Frame(r, s), "\x1b[9;8H") << "a move alone";
  s.put(8, 9, 'S', 112);
  EXPECT_EQ(Frame(r, s), "\x1b[38;5;16;48;5;248mS\x1b[9;8H") << "written from there, then back";
  s.put(20, 9, 'x', 112);
  EXPECT_EQ(Frame(r, s), "\x1b[12Cx\x1b[9;8H") << "a skip forward from the focus";
  s.placeCursor(0, 0);
  s.put(30, 9, 'y', 112);
  EXPECT_EQ(Frame(r, s), "\x1b[22Cy") << "no focus: the cursor stays where the write left it";
}

TEST(Renderer, ColourModes) {
  struct Case {
    ColourMode mode;
    uint8_t attr;
    const char* want;
  };
  const Case cases[] = {
      {ColourMode::Xterm256, 0x1E, "\x1b[0;38;5;227;48;5;19m"},
      {ColourMode::TrueColour, 0x46, "\x1b[0m\x1b[38;2;170;85;0;48;2;170;0;0m"},
      {ColourMode::Ansi16, 0x1E, "\x1b[0;93;44m"},
      {ColourMode::Ansi16, 0x74, "\x1b[0;31;47m"},
      {ColourMode::Ansi8, 0x1E, "\x1b[0;1;33;44m"},
      {ColourMode::Ansi8, 0x07, "\x1b[0;37;40m"},
  };
  for (const Case& c : cases) EXPECT_EQ(screen::Renderer::sgr(c.attr, c.mode), c.want);
}

// mlterm drops an SGR of more than ten parameters whole: then the colour of everything after
// it, and the black blanks a repaint leaves to the clear, would be the terminal's own.
TEST(Renderer, NoColourSequenceHasMoreThanTenParameters) {
  screen::TextScreen s;
  for (int c = 0; c < 256; ++c) s.put(1 + c % 80, 1 + c / 80, 'x', uint8_t(c));
  for (ColourMode mode :
       {ColourMode::Ansi8, ColourMode::Ansi16, ColourMode::Xterm256, ColourMode::TrueColour}) {
    SCOPED_TRACE(int(mode));
    screen::Renderer r({mode, true});
    std::string out = Frame(r, s);
    s.fill(' ', 0x4E);  // a second frame: every cell changes both colours
    out += Frame(r, s);
    for (int a = 0; a < 256; ++a) out += screen::Renderer::sgr(uint8_t(a), mode);
    size_t sequences = 0;
    for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
      size_t end = at + 2;
      while (end < out.size() && !(out[end] >= 0x40 && out[end] <= 0x7e)) ++end;
      if (end >= out.size() || out[end] != 'm') continue;
      ++sequences;
      std::string params = out.substr(at + 2, end - at - 2);
      EXPECT_LE(std::count(params.begin(), params.end(), ';') + 1, 10) << params;
    }
    EXPECT_GT(sequences, 256u);
  }
}

TEST(Renderer, ControlCodesNeverReachTheTerminal) {
  screen::TextScreen s;
  for (int c = 0; c < 256; ++c) s.put(1 + c % 80, 1 + c / 80, uint8_t(c), 0x17);
  for (bool utf8 : {true, false}) {
    screen::Renderer r({ColourMode::Ansi16, utf8});
    std::string out = Frame(r, s);
    // Outside escape sequences no byte is a C0 control or DEL.
    for (size_t i = 0; i < out.size(); ++i) {
      unsigned char b = uint8_t(out[i]);
      if (b == 0x1b && i + 1 < out.size() && out[i + 1] == '[') {
        for (i += 2; i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7e); ++i) {
        }
        continue;
      }
      if (b == 0x1b && i + 1 < out.size() && out[i + 1] == '(') {
        i += 2;
        continue;
      }
      ASSERT_TRUE(b >= 0x20 && b != 0x7f) << "byte " << int(b) << " utf8 " << utf8;
    }
  }
}

TEST(Renderer, NarrowTerminalsDrawBoxesWithDecLineDrawing) {
  screen::TextScreen s;
  s.write(1, 1,
          "\xda\xc4\xbf"
          "A",
          0x07);
  screen::Renderer r({ColourMode::Ansi16, false});
  std::string out = Frame(r, s);
  EXPECT_NE(out.find("\x1b(0lqk\x1b(BA"), std::string::npos);
}

TEST(Renderer, NarrowTerminalsKeepTheShapesOfBlocksAndShades) {
  struct Case {
    uint8_t ch;
    const char* want;  // the bytes for the cell, after the colours
  };
  const Case cases[] = {
      {219, "\x1b[7m "},  // full block: a blank in reverse
      {178, "\x1b[7m "},  // dark shade: mostly ink
      {177, "\x1b(0a"},   // medium shade: the checkerboard
      {176, "\x1b(0a"},   // light shade
      {220, "\x1b(0s"},   // lower half: a line at the foot of the cell
      {223, "\x1b(0o"},   // upper half: a line at its top
      {'A', "A"},
  };
  for (const Case& c : cases) {
    screen::TextScreen s;
    s.fill(' ', 0x1A);
    screen::Renderer r({ColourMode::Ansi16, false});
    Frame(r, s);
    s.put(5, 5, c.ch, 0x1A);
    std::string out = Frame(r, s);
    EXPECT_EQ(out, std::string("\x1b[5;5H") + c.want) << int(c.ch);
  }
  // Reverse video is taken back for the next cell, and a colour change keeps it right.
  screen::TextScreen s;
  screen::Renderer r({ColourMode::Ansi16, false});
  Frame(r, s);
  s.write(1, 1,
          "\xdb"
          "B",
          0x1A);
  EXPECT_EQ(Frame(r, s), "\x1b[1;1H\x1b[92;44m\x1b[7m \x1b[27mB");
}

TEST(Renderer, WithoutColourEraseBlackBlanksAreWritten) {
  screen::TextScreen s;  // all black blanks
  s.put(1, 1, 'X', 0x1F);
  screen::Renderer bce({ColourMode::Ansi16, true, true});
  screen::Renderer noBce({ColourMode::Ansi16, true, false});
  std::string a = Frame(bce, s), b = Frame(noBce, s);
  EXPECT_LT(a.size(), 100u) << "the clear paints the black";
  EXPECT_GT(b.size(), a.size() + 1999) << "every cell written";
}

TEST(Renderer, PlacesTheScreenCentredAndExplainsATooSmallTerminal) {
  screen::TextScreen s;
  s.put(1, 1, 'X', 0x1F);
  screen::Renderer r({ColourMode::Ansi16, true});
  r.setProgramName("Warbalon");
  EXPECT_NE(Frame(r, s, 120, 40).find("\x1b[8;21H"), std::string::npos);
  std::string small = Frame(r, s, 79, 25);
  EXPECT_NE(small.find("Warbalon needs a terminal of at least 80 x 25; this one is 79 x 25."),
            std::string::npos);
  EXPECT_EQ(Frame(r, s, 79, 25), "");
  std::string back = Frame(r, s, 80, 25);
  EXPECT_NE(back.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(back.find('X'), std::string::npos);
}

// However small the terminal, the notice never writes past its last cell: it is cut to fit,
// and begins with its first word.
TEST(Renderer, TheTooSmallNoticeIsCutToFitNeverScrolled) {
  const struct {
    int cols, rows;
    std::vector<std::string> lines;
  } cases[] = {
      {10, 5, {"Warbalon", "needs a", "terminal", "of at", "least 80 x"}},
      {40, 2, {"Warbalon needs a terminal of at least 80", "x 25; this one is 40 x 2."}},
      {5, 1, {"Warba"}},
      {79, 25, {"Warbalon needs a terminal of at least 80 x 25; this one is 79 x 25."}},
  };
  for (const auto& c : cases) {
    screen::TextScreen s;
    screen::Renderer r({ColourMode::Ansi16, true});
    r.setProgramName("Warbalon");
    std::string out = Frame(r, s, c.cols, c.rows);
    const std::string clear = "\x1b[2J";
    ASSERT_NE(out.find(clear), std::string::npos);
    std::string text = out.substr(out.find(clear) + clear.size());
    std::vector<std::string> lines;
    for (size_t at = 0;;) {
      size_t nl = text.find("\r\n", at);
      lines.push_back(text.substr(at, nl == std::string::npos ? nl : nl - at));
      if (nl == std::string::npos) break;
      at = nl + 2;
    }
    EXPECT_EQ(lines, c.lines) << c.cols << " x " << c.rows;
    for (const std::string& l : lines) EXPECT_LE(int(l.size()), c.cols);
  }
}

}  // namespace

namespace {

// The fewest bytes that bring a terminal from one screen to the other, as the benchmark counts
// them: the changed cells' glyphs, a cursor placement for each run of them (for a later run on
// the same row the shorter of a skip and the cells between again), and an SGR of 256 colours
// where the colour changes along the way.
size_t FewestBytes(const screen::TextScreen& a, const screen::TextScreen& b, int& pen) {
  size_t bytes = 0;
  for (int r = 1; r <= screen::kScreenRows; ++r) {
    int lastEnd = -1;
    bool inRun = false;
    for (int c = 1; c <= screen::kScreenCols; ++c) {
      const screen::Cell &x = a.at(c, r), &y = b.at(c, r);
      if (x == y) {
        inRun = false;
        continue;
      }
      if (!inRun) {
        size_t place = std::to_string(r).size() + std::to_string(c).size() + 4;
        size_t skip = lastEnd < 0 ? place : std::to_string(c - lastEnd).size() + 3;
        bytes += lastEnd < 0 ? place : std::min<size_t>(skip, size_t(c - lastEnd));
      }
      inRun = true;
      lastEnd = c + 1;
      if (y.attr != pen)
        bytes += pen < 0 || ((y.attr ^ pen) & 0x0F && (y.attr ^ pen) & 0x70) ? 22 : 11;
      pen = y.attr;
      std::string glyph;
      text::AppendUtf8(glyph, text::PcToUnicode(y.ch));
      bytes += glyph.size();
    }
  }
  return bytes;
}

TEST(Renderer, AMenuMoveCostsLittleMoreThanTheFewestBytes) {
  // The main menu over the desktop, its bar moving down a line at a time.
  screen::TextScreen s;
  s.fill(176, 29);
  for (int r = 5; r <= 16; ++r) s.write(5, r, std::string(24, ' '), 11);
  const char* lines[] = {"Configure Warbalon", "Select Bird(s)", "Warbalon!", "DOS Shell"};
  for (int i = 0; i < 4; ++i) s.write(8, 7 + 2 * i, lines[i], 9);
  s.write(8, 7, lines[0], 112);
  screen::Renderer r({ColourMode::Xterm256, true});
  Frame(r, s);
  int pen = -1;
  for (int i = 0; i < 3; ++i) {
    screen::TextScreen before = s;
    s.write(8, 7 + 2 * i, lines[i], 9);
    s.write(8, 9 + 2 * i, lines[i + 1], 112);
    size_t changed = std::string(lines[i]).size() + std::string(lines[i + 1]).size();
    size_t fewest = FewestBytes(before, s, pen);
    Frame(r, s);
    EXPECT_EQ(r.lastFrame().cells, changed) << "only the changed cells are written";
    EXPECT_LT(r.lastFrame().bytes, 2 * fewest) << "move " << i;
  }
  EXPECT_GT(r.total().bytes, r.lastFrame().bytes);
}

}  // namespace

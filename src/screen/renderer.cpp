#include "screen/renderer.h"

#include <algorithm>

#include "screen/colour.h"
#include "screen/glyphs.h"

namespace screen {
namespace {

using platform::ColourMode;

constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kXterm256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                               240, 63, 83, 87, 203, 207, 227, 231};

void AppendInt(std::string& out, int v) { out += std::to_string(v); }

// The SGR parameters for one colour (foreground or background), without separators.
void ColourParams(std::string& out, int colour, bool background, ColourMode mode) {
  switch (mode) {
    case ColourMode::TrueColour: {
      uint32_t rgb = kPcPalette[colour];
      out += background ? "48;2;" : "38;2;";
      AppendInt(out, int(rgb >> 16));
      out += ';';
      AppendInt(out, int((rgb >> 8) & 0xFF));
      out += ';';
      AppendInt(out, int(rgb & 0xFF));
      break;
    }
    case ColourMode::Xterm256:
      out += background ? "48;5;" : "38;5;";
      AppendInt(out, kXterm256[colour]);
      break;
    case ColourMode::Ansi16:
      AppendInt(out, (background ? 40 : (colour >= 8 ? 90 : 30)) + kAnsi[colour & 7]);
      break;
    case ColourMode::Ansi8:
      AppendInt(out, (background ? 40 : 30) + kAnsi[colour & 7]);
      break;
  }
}

}  // namespace

int Renderer::xterm256Index(int colour) { return kXterm256[colour & 15]; }

std::string Renderer::sgr(uint8_t attr, ColourMode mode) {
  int fg = attr & 15, bg = (attr >> 4) & 7;
  // A reset and two true colours are eleven parameters, more than mlterm takes in one
  // sequence: there the reset goes first, by itself.
  std::string out = mode == ColourMode::TrueColour ? "\x1b[0m\x1b[" : "\x1b[0;";
  if (mode == ColourMode::Ansi8 && fg >= 8) out += "1;";
  ColourParams(out, fg, false, mode);
  out += ';';
  ColourParams(out, bg, true, mode);
  out += 'm';
  return out;
}

void Renderer::setAttr(std::string& out, uint8_t attr) {
  if (attr_ == attr) return;
  int fg = attr & 15, bg = (attr >> 4) & 7;
  int oldFg = attr_ & 15, oldBg = (attr_ >> 4) & 7;
  // Bold for bright on 8-colour terminals can only be taken back by a reset.
  if (attr_ < 0 || traits_.colours == ColourMode::Ansi8) {
    out += sgr(attr, traits_.colours);
    reverse_ = false;
  } else {
    out += "\x1b[";
    if (fg != oldFg) ColourParams(out, fg, false, traits_.colours);
    if (fg != oldFg && bg != oldBg) out += ';';
    if (bg != oldBg) ColourParams(out, bg, true, traits_.colours);
    out += 'm';
  }
  attr_ = attr;
}

void Renderer::moveTo(std::string& out, int col, int row) {
  if (curRow_ == row && curCol_ == col) return;
  if (curRow_ == row && curCol_ > 0 && col > curCol_) {
    out += "\x1b[";
    if (col - curCol_ > 1) AppendInt(out, col - curCol_);
    out += 'C';
  } else {
    out += "\x1b[";
    AppendInt(out, row);
    out += ';';
    AppendInt(out, col);
    out += 'H';
  }
  curCol_ = col;
  curRow_ = row;
}

void Renderer::reverse(std::string& out, bool on) {
  if (reverse_ == on) return;
  out += on ? "\x1b[7m" : "\x1b[27m";
  reverse_ = on;
}

void Renderer::glyph(std::string& out, uint8_t ch) {
  if (traits_.utf8) {
    if (dec_) {
      out += "\x1b(B";
      dec_ = false;
    }
    text::AppendUtf8(out, text::PcToUnicode(ch));
    return;
  }
  NarrowGlyph g = PcToNarrow(ch);
  reverse(out, g.inverse);
  if (g.decGraphics != dec_) {
    out += g.decGraphics ? "\x1b(0" : "\x1b(B";
    dec_ = g.decGraphics;
  }
  out += g.byte;
}

std::string Renderer::frame(const TextScreen& screen, platform::TermSize size) {
  last_ = {};
  std::string out = compose(screen, size);
  last_.bytes = out.size();
  total_.bytes += last_.bytes;
  total_.cells += last_.cells;
  return out;
}

std::string Renderer::tooSmallNotice(platform::TermSize size) const {
  return name_ + " needs a terminal of at least " + std::to_string(kScreenCols) + " x " +
         std::to_string(kScreenRows) + "; this one is " + std::to_string(size.cols) + " x " +
         std::to_string(size.rows) + ".";
}

std::string Renderer::compose(const TextScreen& screen, platform::TermSize size) {
  std::string out;
  if (size.cols != shownSize_.cols || size.rows != shownSize_.rows) valid_ = false;
  if (tooSmall(size)) {
    if (!valid_ || !tooSmallShown_) {
      out += "\x1b[0m\x1b(B\x1b[H\x1b[2J";
      std::string msg = tooSmallNotice(size);
      // Word-wrapped by hand (autowrap is off), and cut where the rows run out: a line feed
      // on the last row would scroll the first line away.
      int row = 1, col = 0;
      size_t i = 0;
      while (i < msg.size()) {
        size_t end = msg.find(' ', i);
        if (end == std::string::npos) end = msg.size();
        int len = int(end - i);
        if (col > 0 && col + 1 + len > size.cols) {
          if (row == size.rows) break;
          ++row;
          col = 0;
          out += "\r\n";
        } else if (col > 0) {
          out += ' ';
          ++col;
        }
        int shown = std::min(len, size.cols - col);  // a word longer than a row is cut
        out += msg.substr(i, size_t(shown));
        col += shown;
        i = end + 1;
      }
      shownSize_ = size;
      valid_ = true;
      tooSmallShown_ = true;
      attr_ = -1;
      dec_ = false;
      reverse_ = false;
      curCol_ = curRow_ = 0;
    }
    return out;
  }
  bool full = !valid_ || tooSmallShown_;
  if (full) {
    // Everything outside the 80 x 25 screen is black where the terminal erases in colour.
    attr_ = -1;
    dec_ = false;
    reverse_ = false;
    out += "\x1b(B";
    setAttr(out, 0);
    out += "\x1b[2J";
    curCol_ = curRow_ = 0;
    shown_.assign(size_t(kScreenCols * kScreenRows), Cell{});
    shownSize_ = size;
    valid_ = true;
    tooSmallShown_ = false;
  }
  int offC = colOffset(size), offR = rowOffset(size);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& c = screen.at(col, row);
      Cell& s = shown_[size_t((row - 1) * kScreenCols + col - 1)];
      // After a clear a terminal that erases in colour holds black blanks: those need not be
      // written. Elsewhere the clear leaves the terminal's own background.
      if (!full && c == s) continue;
      if (full && traits_.bce && c.ch == ' ' && (c.attr & 0x70) == 0) {
        s = c;
        continue;
      }
      moveTo(out, offC + col, offR + row);
      ++last_.cells;
      setAttr(out, c.attr);
      glyph(out, c.ch);
      s = c;
      ++curCol_;
      // The PC's symbols below 32 are the glyphs most likely to be drawn at another width.
      if (curCol_ > size.cols || c.ch < 32 || c.ch == 127) curCol_ = curRow_ = 0;
    }
  }
  // The cursor ends on the focus: one move at most, none when it is there already.
  if (screen.cursorCol()) moveTo(out, offC + screen.cursorCol(), offR + screen.cursorRow());
  return out;
}

}  // namespace screen

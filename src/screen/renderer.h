// Turns the text screen into terminal output: keeps a copy of what the terminal shows and
// writes only the cells that changed, with cursor moves and colour changes where needed.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal.h"
#include "screen/text_screen.h"

namespace screen {

class Renderer {
 public:
  explicit Renderer(platform::TerminalTraits traits) : traits_(traits) {}
  // The program's name, for the line that explains a terminal too small for the screen.
  void setProgramName(std::string name) { name_ = std::move(name); }

  // The bytes that bring the terminal from what it shows now to the screen.
  std::string frame(const TextScreen& screen, platform::TermSize size);
  // The terminal's contents are unknown: the next frame repaints everything.
  void invalidate() { valid_ = false; }

  // Where screen column 1, row 1 stands on a terminal of this size (0-based offsets).
  static int colOffset(platform::TermSize s) {
    return s.cols > kScreenCols ? (s.cols - kScreenCols) / 2 : 0;
  }
  static int rowOffset(platform::TermSize s) {
    return s.rows > kScreenRows ? (s.rows - kScreenRows) / 2 : 0;
  }
  static bool tooSmall(platform::TermSize s) {
    return s.cols < kScreenCols || s.rows < kScreenRows;
  }
  // What is shown instead of the screen on a terminal too small for it.
  std::string tooSmallNotice(platform::TermSize s) const;

  // What the frames cost: the bytes written and the cells they changed, for the last frame and
  // for all of them.
  struct Counters {
    size_t bytes = 0;
    size_t cells = 0;
  };
  const Counters& lastFrame() const { return last_; }
  const Counters& total() const { return total_; }

  // A complete SGR sequence that sets a PC attribute.
  static std::string sgr(uint8_t attr, platform::ColourMode mode);
  // The xterm 256-colour palette entry that shows a PC colour (0-15).
  static int xterm256Index(int colour);

 private:
  std::string compose(const TextScreen& screen, platform::TermSize size);
  void setAttr(std::string& out, uint8_t attr);
  void moveTo(std::string& out, int termCol, int termRow);
  void glyph(std::string& out, uint8_t ch);
  void reverse(std::string& out, bool on);

  platform::TerminalTraits traits_;
  std::string name_ = "This program";
  std::vector<Cell> shown_;
  platform::TermSize shownSize_{0, 0};
  bool valid_ = false;
  bool tooSmallShown_ = false;
  // The terminal's pen: cursor position (1-based, 0 = unknown), attribute (-1 = unknown),
  // whether the DEC line-drawing set is selected, and whether reverse video is on.
  int curCol_ = 0, curRow_ = 0;
  int attr_ = -1;
  bool dec_ = false;
  bool reverse_ = false;
  Counters last_, total_;
};

}  // namespace screen

// The emulated PC text screen: 80 x 25 cells, each a character byte of the PC character set
// and an attribute byte, with the screen writer's operations on it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/colour.h"

namespace screen {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;

// The colour of a cleared PC screen.
constexpr uint8_t kPlainAttr = Attr(Colour::LightGrey, Colour::Black);

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = kPlainAttr;
  bool operator==(const Cell&) const = default;
};

// A rectangle of cells taken from the screen, to be put back later.
struct CellBlock {
  int col = 1, row = 1, width = 0, height = 0;
  std::vector<Cell> cells;
};

class TextScreen {
 public:
  TextScreen() { fill(' ', kPlainAttr); }

  // Columns 1-80, rows 1-25; anything outside the screen is left alone.
  static bool inside(int col, int row) {
    return col >= 1 && col <= kScreenCols && row >= 1 && row <= kScreenRows;
  }
  const Cell& at(int col, int row) const { return cells_[index(col, row)]; }
  void put(int col, int row, uint8_t ch, uint8_t attr);
  void putChar(int col, int row, uint8_t ch);

  void fill(uint8_t ch, uint8_t attr);
  void fillRect(int col1, int row1, int col2, int row2, uint8_t ch, uint8_t attr);
  void write(int col, int row, std::string_view text, uint8_t attr);
  // Changes only the characters, keeping the colours already there.
  void writeChars(int col, int row, std::string_view text);
  // Centred between two columns: starts at a + ((b - a + 1) - len) div 2, or at a when the
  // text is as long as the space or longer.
  void writeCentred(int row, int colA, int colB, std::string_view text, uint8_t attr);
  // A one-row bar of blanks.
  void bar(int col1, int col2, int row, uint8_t attr) { fillRect(col1, row, col2, row, ' ', attr); }

  CellBlock save(int col1, int row1, int col2, int row2) const;
  void restore(const CellBlock& block);

  bool cursorVisible() const { return cursorVisible_; }
  void showCursor(bool on) { cursorVisible_ = on; }
  // Where the cursor stands after each frame, shown or hidden: on the focus, for screen readers
  // and braille displays that follow it. Column 0: wherever the last write left it.
  void placeCursor(int col, int row) {
    bool on = col >= 1 && col <= kScreenCols && row >= 1 && row <= kScreenRows;
    cursorCol_ = on ? col : 0;
    cursorRow_ = on ? row : 0;
  }
  int cursorCol() const { return cursorCol_; }
  int cursorRow() const { return cursorRow_; }

  // The text of a row (characters only), for tests and diagnostics.
  std::string rowText(int row, int col1 = 1, int col2 = kScreenCols) const;

 private:
  static int index(int col, int row) { return (row - 1) * kScreenCols + (col - 1); }
  std::array<Cell, kScreenCols * kScreenRows> cells_{};
  bool cursorVisible_ = false;
  int cursorCol_ = 0, cursorRow_ = 0;
};

}  // namespace screen

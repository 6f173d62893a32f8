/*
 * Each drawing operation here comes down to single cells of one fixed grid, indexed row by row
 * from 1-based coordinates. Writes check each cell against the screen's bounds, so a box or text
 * that hangs over an edge is clipped and the rest of it still lands. Reading a row back has no
 * such check.
 */
#include "screen/text_screen.h"

#include <string>

namespace screen {

void TextScreen::put(int col, int row, uint8_t ch, uint8_t attr) {
  if (inside(col, row)) cells_[index(col, row)] = {ch, attr};
}

void TextScreen::putChar(int col, int row, uint8_t ch) {
  if (inside(col, row)) cells_[index(col, row)].ch = ch;
}

void TextScreen::fill(uint8_t ch, uint8_t attr) { cells_.fill({ch, attr}); }

void TextScreen::fillRect(int col1, int row1, int col2, int row2, uint8_t ch, uint8_t attr) {
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c) put(c, r, ch, attr);
}

void TextScreen::write(int col, int row, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) put(col + int(i), row, uint8_t(text[i]), attr);
}

void TextScreen::writeChars(int col, int row, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) putChar(col + int(i), row, uint8_t(text[i]));
}

// In columns 1 to 80 a text of 5 starts at 1 + 75 / 2 = 38. A text too long for the space runs on
// past colB.
void TextScreen::writeCentred(int row, int colA, int colB, std::string_view text, uint8_t attr) {
  int space = colB - colA + 1;
  int len = int(text.size());
  int col = len >= space ? colA : colA + (space - len) / 2;
  write(col, row, text, attr);
}

CellBlock TextScreen::save(int col1, int row1, int col2, int row2) const {
  CellBlock b{col1, row1, col2 - col1 + 1, row2 - row1 + 1, {}};
  b.cells.reserve(size_t(b.width * b.height));
  // Cells off the screen are stored as blanks, so that restore, which counts them too, stays in
  // step.
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c) b.cells.push_back(inside(c, r) ? at(c, r) : Cell{});
  return b;
}

void TextScreen::restore(const CellBlock& b) {
  size_t i = 0;
  for (int r = 0; r < b.height; ++r)
    for (int c = 0; c < b.width; ++c, ++i)
      if (inside(b.col + c, b.row + r)) cells_[index(b.col + c, b.row + r)] = b.cells[i];
}

// The row and both columns must lie on the screen, since at() does not check them.
std::string TextScreen::rowText(int row, int col1, int col2) const {
  std::string s;
  for (int c = col1; c <= col2; ++c) s += char(at(c, row).ch);
  return s;
}

}  // namespace screen

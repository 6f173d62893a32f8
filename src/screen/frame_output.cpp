/*
 * Sends each frame either as cells to a display that draws them itself or as the renderer's bytes
 * in a single write. Both paths use the size stored by repaintAll, so that must run before the
 * first frame and after every resize.
 */
#include "screen/frame_output.h"

namespace screen {

void FrameOutput::render(const TextScreen& screen) {
  if (platform::CellDisplay* display = terminal_.cellDisplay()) {
    showCells(*display, screen);
    return;
  }
  std::string out = renderer_.frame(screen, size_);
  if (!out.empty()) terminal_.write(out);
}

// The host draws the cells itself: it is given the whole screen, and only when a cell changed.
void FrameOutput::showCells(platform::CellDisplay& display, const TextScreen& screen) {
  if (Renderer::tooSmall(size_)) {
    if (!noticeShown_) display.showNotice(renderer_.tooSmallNotice(size_));
    noticeShown_ = true;
    // The notice has replaced the cells, so the next full frame must go out even if none changed.
    cellsValid_ = false;
    return;
  }
  noticeShown_ = false;
  size_t changed = 0;
  video_.resize(size_t(kScreenCols * kScreenRows * 2));
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& c = screen.at(col, row);
      // Two bytes a cell, row by row: column 1 of row 2 starts at byte 160.
      uint8_t* v = &video_[size_t(((row - 1) * kScreenCols + col - 1) * 2)];
      if (v[0] != c.ch || v[1] != c.attr || !cellsValid_) ++changed;
      v[0] = c.ch;
      v[1] = c.attr;
    }
  }
  Cursor cursor{screen.cursorCol(), screen.cursorRow(), screen.cursorVisible()};
  // A cursor move alone still shows the frame, counted as 0 cells.
  if (!changed && cursor == cursorShown_) return;
  cellsValid_ = true;
  cursorShown_ = cursor;
  display.show(video_.data(), kScreenCols, kScreenRows, cursor.col, cursor.row, cursor.visible);
  cellCounters_ = {0, changed};
  cellTotal_.cells += changed;
}

void FrameOutput::repaintAll() {
  size_ = terminal_.size();
  renderer_.invalidate();
  cellsValid_ = false;
  noticeShown_ = false;
}

}  // namespace screen

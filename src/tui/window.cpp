/*
 * Draws a framed window straight onto the text screen and keeps in under_ the cells it covers.
 * Opening saves those cells, closing puts them back, and moving or resizing exchanges them for the
 * cells at the new place. handle() takes the owner's events one at a time, and mode_ carries a
 * move or resize from one event to the next. Since each window holds the screen as it was at its
 * opening, overlapping windows have to be closed in reverse order.
 */
#include "tui/window.h"

#include <algorithm>

namespace tui {
namespace {

struct FrameChars {
  uint8_t tl, tr, bl, br, h, v;
};
constexpr FrameChars kSingle{218, 191, 192, 217, 196, 179};
constexpr FrameChars kDouble{201, 187, 200, 188, 205, 186};

}  // namespace

void Window::set(const WindowSettings& s) {
  setCorners(s.x1, s.y1, s.x2, s.y2);
  frame_ = s.frame;
  title_ = s.title;
  colours_ = s.colours;
  closeIcon_ = s.closeIcon;
}

// This only stores the numbers. An open window is changed through moveBy() or resizeTo(), which
// also exchange the saved cells.
void Window::setCorners(int x1, int y1, int x2, int y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
}

void Window::opening() {
  // The save has to come before anything is drawn, or close() would put back the window's own
  // cells.
  under_ = screen().save(x1_, y1_, x2_, y2_);
  open_ = true;
  cursorCol_ = screen().cursorCol();
  cursorRow_ = screen().cursorRow();
  textCol_ = textRow_ = 0;
}

void Window::open() {
  if (open_) return;
  opening();
  screen().fillRect(x1_, y1_, x2_, y2_, ' ', colours_.body);
  drawFrame();
  console_.announce(title_);
}

void Window::openExploding() {
  if (open_) return;
  opening();
  int w = x2_ - x1_ + 1, h = y2_ - y1_ + 1;
  int steps = std::max(w, h) / 2;
  int cx = x1_ + w / 2, cy = y1_ + h / 2;
  // Each step fills a larger area around the centre, clipped to the corners: for 20 x 10 cells
  // there are 10 steps, and step 5 reaches 5 columns and 2 rows from the centre. The full fill
  // after the loop covers what rounding left out.
  for (int i = 1; i < steps; ++i) {
    int hw = w * i / (2 * steps), hh = h * i / (2 * steps);
    screen().fillRect(std::max(x1_, cx - hw), std::max(y1_, cy - hh), std::min(x2_, cx + hw),
                      std::min(y2_, cy + hh), ' ', colours_.body);
    console_.delay(10);
  }
  screen().fillRect(x1_, y1_, x2_, y2_, ' ', colours_.body);
  drawFrame();
  console_.announce(title_);
}

void Window::close() {
  // A second call does nothing, so the destructor can call this whether or not the owner already
  // has.
  if (!open_) return;
  screen().restore(under_);
  under_ = {};
  open_ = false;
  screen().placeCursor(cursorCol_, cursorRow_);
}

void Window::noteText(int col, int row, std::string_view text) {
  size_t lead = text.find_first_not_of(' ');
  if (lead == std::string_view::npos) return;
  int c = std::max(1, col + int(lead));
  // Only text that comes earlier in reading order than the text noted so far moves the cursor, so
  // the order in which lines are written does not matter. Blank text never counts, and leading
  // blanks are skipped: "  ab" at column 3 gives column 5.
  if (c > width() || (textRow_ && (row > textRow_ || (row == textRow_ && c >= textCol_)))) return;
  textCol_ = c;
  textRow_ = row;
  screen().placeCursor(left() + c - 1, top() + row - 1);
}

// A rectangle's frame, single (1) or double (2), in screen cells.
void DrawBox(screen::TextScreen& s, int x1, int y1, int x2, int y2, int style, uint8_t a) {
  // Any style other than double draws a single line.
  const FrameChars& f = style == kDoubleFrame ? kDouble : kSingle;
  for (int c = x1 + 1; c < x2; ++c) {
    s.put(c, y1, f.h, a);
    s.put(c, y2, f.h, a);
  }
  for (int r = y1 + 1; r < y2; ++r) {
    s.put(x1, r, f.v, a);
    s.put(x2, r, f.v, a);
  }
  s.put(x1, y1, f.tl, a);
  s.put(x2, y1, f.tr, a);
  s.put(x1, y2, f.bl, a);
  s.put(x2, y2, f.br, a);
}

void Window::box(int col1, int row1, int col2, int row2, int style, uint8_t attr) {
  DrawBox(screen(), left() + col1 - 1, top() + row1 - 1, left() + col2 - 1, top() + row2 - 1, style,
          attr);
}

void Window::drawFrame() {
  if (!frame_) return;
  screen::TextScreen& s = screen();
  uint8_t a = colours_.border;
  DrawBox(s, x1_, y1_, x2_, y2_, frame_, a);
  if (!title_.empty()) {
    int room = x2_ - x1_ - 1;
    std::string_view t = title_;
    if (int(t.size()) > room) t = t.substr(t.size() - size_t(room));  // keep the end
    // Centred over the full width, frame included: in columns 1 to 20 a title of 6 starts at 1 +
    // 14 / 2 = 8.
    s.write(x1_ + (x2_ - x1_ + 1 - int(t.size())) / 2, y1_, t, colours_.title);
  }
  // The icon is drawn after the title and so covers a long one where they meet.
  if (closeIcon_) {
    s.put(x1_ + 2, y1_, '[', a);
    s.put(x1_ + 3, y1_, 254, colours_.icon);
    s.put(x1_ + 4, y1_, ']', a);
  }
}

void Window::write(int col, int row, std::string_view text, uint8_t attr) {
  if (row < 1 || row > height()) return;
  noteText(col, row, text);
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + int(i);
    // Each character is clipped by itself, so a text may start left of column 1 and still show its
    // later part.
    if (c >= 1 && c <= width())
      screen().put(left() + c - 1, top() + row - 1, uint8_t(text[i]), attr);
  }
}

void Window::writeChars(int col, int row, std::string_view text) {
  if (row < 1 || row > height()) return;
  noteText(col, row, text);
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + int(i);
    if (c >= 1 && c <= width()) screen().putChar(left() + c - 1, top() + row - 1, uint8_t(text[i]));
  }
}

void Window::writeCentred(int row, int colA, int colB, std::string_view text, uint8_t attr) {
  int space = colB - colA + 1;
  int len = int(text.size());
  // An odd blank goes to the right: 5 characters in columns 1 to 20 start at 8. A text too long
  // for the space starts at colA and runs on past colB, up to the window's edge.
  write(len >= space ? colA : colA + (space - len) / 2, row, text, attr);
}

void Window::clearInterior() {
  screen().fillRect(left(), top(), left() + width() - 1, top() + height() - 1, ' ', colours_.body);
}

WindowAction Window::handle(const screen::Event& ev) {
  if (!open_) {
    // A mode cut short by closing the window is dropped here.
    mode_ = Mode::None;
    return WindowAction::None;
  }
  if (mode_ != Mode::None) return inMode(ev);
  if (ev.code == screen::kMouseDown && frame_ && ev.row == y1_) {
    // The icon is tested before the move, since both are presses on the top border.
    if (closeIcon_ && ev.col == x1_ + 3) {
      close();
      return WindowAction::Closed;
    }
    if (movable_ && ev.col >= x1_ && ev.col <= x2_) {
      // The top border follows the pointer, held where it was grabbed.
      mode_ = Mode::DragMove;
      grabCol_ = ev.col - x1_;
      return WindowAction::Moved;
    }
  }
  if (ev.code == screen::kCtrlF5 && movable_) {
    mode_ = Mode::MoveKeys;  // the arrows move the window
    return WindowAction::Moved;
  }
  if (resizable_ && ev.code == screen::kMouseDown && frame_ && ev.col == x2_ && ev.row == y2_) {
    mode_ = Mode::DragResize;  // the bottom-right corner follows the pointer
    return WindowAction::Moved;
  }
  if (resizable_ && ev.code == screen::kAltF5) {
    mode_ = Mode::ResizeKeys;  // the arrows move the bottom-right corner
    return WindowAction::Moved;
  }
  if (resizable_ && ev.code == screen::kF5) {
    zoom();
    return WindowAction::Resized;
  }
  return WindowAction::None;
}

// The arrows step until Enter, Esc or the key that began the mode; a drag follows the pointer
// while the button is held, and any key lets go. Every event meanwhile is the mode's. A resize
// is the owner's to draw once it ends.
WindowAction Window::inMode(const screen::Event& ev) {
  // Noted now because mode_ is cleared before the answer is chosen.
  bool resizing = mode_ == Mode::ResizeKeys || mode_ == Mode::DragResize;
  bool ends = false;
  if (mode_ == Mode::MoveKeys || mode_ == Mode::ResizeKeys) {
    auto step = [&](int dx, int dy) {
      if (mode_ == Mode::MoveKeys) {
        moveBy(dx, dy);
      } else {
        growBy(dx, dy);
      }
    };
    uint16_t again = mode_ == Mode::MoveKeys ? screen::kCtrlF5 : screen::kAltF5;
    switch (ev.code) {
      case screen::kUp:
        step(0, -1);
        break;
      case screen::kDown:
        step(0, 1);
        break;
      case screen::kLeft:
        step(-1, 0);
        break;
      case screen::kRight:
        step(1, 0);
        break;
      default:
        // Other keys are swallowed and the mode goes on.
        ends = ev.code == screen::kEnter || ev.code == screen::kEsc || ev.code == again;
        break;
    }
  } else if (ev.code == screen::kMouseDrag) {
    if (mode_ == Mode::DragMove) {
      // With the left edge at 10 and the border grabbed at column 14, grabCol_ is 4; a pointer at
      // 17 then moves the window by 17 - 4 - 10 = 3.
      moveBy(ev.col - grabCol_ - x1_, ev.row - y1_);
    } else {
      resizeTo(x1_, y1_, ev.col, ev.row);
    }
  } else {
    ends = ev.code == screen::kMouseUp || !screen::IsMouse(ev.code);
  }
  // Until the mode ends the answer is Moved even for a resize, so the owner redraws once and not
  // at every step.
  if (!ends) return WindowAction::Moved;
  mode_ = Mode::None;
  return resizing ? WindowAction::Resized : WindowAction::Moved;
}

void Window::moveBy(int dx, int dy) {
  if (!open_) return;
  // The step is shortened at the screen's edge: from column 3, a step of -5 becomes -2.
  if (x1_ + dx < 1) dx = 1 - x1_;
  if (x2_ + dx > screen::kScreenCols) dx = screen::kScreenCols - x2_;
  if (y1_ + dy < 1) dy = 1 - y1_;
  if (y2_ + dy > screen::kScreenRows) dy = screen::kScreenRows - y2_;
  if (dx == 0 && dy == 0) return;
  // The order matters: the window's cells are copied, the old place is put back, and only then is
  // the new place saved. Otherwise, where the two places overlap, under_ would hold parts of the
  // window itself.
  screen::CellBlock self = screen().save(x1_, y1_, x2_, y2_);
  screen().restore(under_);
  x1_ += dx;
  x2_ += dx;
  y1_ += dy;
  y2_ += dy;
  under_ = screen().save(x1_, y1_, x2_, y2_);
  self.col = x1_;
  self.row = y1_;
  screen().restore(self);
}

void Window::resizeTo(int x1, int y1, int x2, int y2) {
  x1 = std::max(1, x1), y1 = std::max(1, y1);
  x2 = std::min(screen::kScreenCols, std::max(x2, x1 + 9));
  y2 = std::min(screen::kScreenRows, std::max(y2, y1 + 4));
  // If the screen's edge leaves less than 10 columns or 5 rows, the top-left corner gives way: a
  // left edge at kScreenCols - 3 moves to kScreenCols - 9.
  if (x2 - x1 < 9) x1 = x2 - 9;
  if (y2 - y1 < 4) y1 = y2 - 4;
  if (open_) screen().restore(under_);
  x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
  if (open_) {
    under_ = screen().save(x1_, y1_, x2_, y2_);
    screen().fillRect(x1_, y1_, x2_, y2_, ' ', colours_.body);
    drawFrame();
  }
}

void Window::zoom() {
  if (zoomed_) {
    resizeTo(unzoomed_[0], unzoomed_[1], unzoomed_[2], unzoomed_[3]);
  } else {
    // The corners are noted before resizeTo() overwrites them, so that the next zoom can return to
    // them.
    unzoomed_[0] = x1_, unzoomed_[1] = y1_, unzoomed_[2] = x2_, unzoomed_[3] = y2_;
    resizeTo(1, 1, screen::kScreenCols, screen::kScreenRows);
  }
  zoomed_ = !zoomed_;
}

void Window::growBy(int dx, int dy) { resizeTo(x1_, y1_, x2_ + dx, y2_ + dy); }

}  // namespace tui

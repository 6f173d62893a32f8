// A framed text window that saves the screen under it when it opens and puts it back when it
// closes. Texts are written relative to its interior.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/colour.h"
#include "screen/console.h"
#include "screen/text_screen.h"

namespace tui {

// A window's four colours; the toolkit's defaults are shades of red.
struct WindowColours {
  uint8_t border = screen::Attr(screen::Colour::LightRed, screen::Colour::Red);
  uint8_t body = screen::Attr(screen::Colour::White, screen::Colour::Red);
  uint8_t title = screen::Attr(screen::Colour::Yellow, screen::Colour::Red);
  uint8_t icon = screen::Attr(screen::Colour::Cyan, screen::Colour::Red);
};

// Frame styles: none, single line ┌─┐, double line ╔═╗.
inline constexpr int kNoFrame = 0, kSingleFrame = 1, kDoubleFrame = 2;

// What a window made of an event.
enum class WindowAction {
  None,     // not the window's: the owner handles it
  Closed,   // the close icon was clicked: the window is gone
  Moved,    // the user moved the window; the event is used up
  Resized,  // the user changed its size (or zoomed it): the owner draws the contents again
};

// A window's settings in one, written with the names: {.x1 = 20, .y1 = 3, ...}. What is left out
// keeps the toolkit's default.
struct WindowSettings {
  int x1 = 1, y1 = 1, x2 = screen::kScreenCols, y2 = screen::kScreenRows;  // frame included
  int frame = kSingleFrame;
  std::string title = {};
  WindowColours colours = {};
  bool closeIcon = true;
};

class Window {
 public:
  explicit Window(screen::Console& console) : console_(console) {}
  ~Window() { close(); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void set(const WindowSettings& s);
  void setCorners(int x1, int y1, int x2, int y2);
  void setFrame(int style) { frame_ = style; }
  void setTitle(std::string title) { title_ = std::move(title); }
  const std::string& title() const { return title_; }
  void setColours(WindowColours c) { colours_ = c; }
  void setCloseIcon(bool on) { closeIcon_ = on; }
  void setMovable(bool on) { movable_ = on; }
  // Alt-F5 or dragging the bottom-right corner resizes (not below 10 x 5); F5 zooms.
  void setResizable(bool on) { resizable_ = on; }

  void open();
  // Opens with a body-coloured area growing from the centre in 10 ms steps.
  void openExploding();
  void close();
  bool isOpen() const { return open_; }

  int x1() const { return x1_; }
  int y1() const { return y1_; }
  int x2() const { return x2_; }
  int y2() const { return y2_; }
  int frame() const { return frame_; }
  const WindowColours& colours() const { return colours_; }
  // The interior's first screen column and row, and its size.
  int left() const { return x1_ + (frame_ ? 1 : 0); }
  int top() const { return y1_ + (frame_ ? 1 : 0); }
  int width() const { return x2_ - x1_ + 1 - (frame_ ? 2 : 0); }
  int height() const { return y2_ - y1_ + 1 - (frame_ ? 2 : 0); }
  // Whether a screen cell stands in the interior cells col1-col2, row1-row2.
  bool holds(int col, int row, int col1, int row1, int col2, int row2) const {
    int c = col - left() + 1, r = row - top() + 1;
    return c >= col1 && c <= col2 && r >= row1 && r <= row2;
  }
  // Whether a screen cell is inside the interior.
  bool inInterior(int col, int row) const {
    return col >= left() && col < left() + width() && row >= top() && row < top() + height();
  }

  // Interior coordinates: column 1, row 1 is the first cell inside the frame.
  void write(int col, int row, std::string_view text, uint8_t attr);
  void writeChars(int col, int row, std::string_view text);
  void writeCentred(int row, int colA, int colB, std::string_view text, uint8_t attr);
  void clearInterior();
  // A frame (style 1 single, 2 double) around interior cells col1-col2, row1-row2.
  void box(int col1, int row1, int col2, int row2, int style, uint8_t attr);
  // Frame, title and close icon.
  void drawFrame();

  // Offers an event to the window: the close icon, Ctrl-F5 and dragging the top border, and
  // for a resizable window Alt-F5, F5 and dragging the bottom-right corner. What it made of the
  // event is its answer; the event itself is left as it was. Moving and resizing are modes of
  // the window, one event at a time: until the mode ends every event is the window's.
  WindowAction handle(const screen::Event& ev);
  // A move or resize mode is under way.
  bool inMode() const { return mode_ != Mode::None; }
  // Moves the whole window (contents included) by a number of cells, kept on the screen.
  void moveBy(int dx, int dy);
  // Moves the bottom-right corner by a number of cells.
  void growBy(int dx, int dy);
  // New corners: the screen under it is put back and saved afresh; the contents are blank.
  void resizeTo(int x1, int y1, int x2, int y2);

  screen::Console& console() { return console_; }
  screen::TextScreen& screen() { return console_.screen(); }

 private:
  enum class Mode { None, MoveKeys, ResizeKeys, DragMove, DragResize };
  // Text written at an interior place: the cursor goes to the first character of the
  // window's first text line, for a window with nothing to focus.
  void noteText(int col, int row, std::string_view text);
  void opening();
  // An event while a mode is under way.
  WindowAction inMode(const screen::Event& ev);
  void zoom();

  screen::Console& console_;
  int x1_ = 1, y1_ = 1, x2_ = screen::kScreenCols, y2_ = screen::kScreenRows;
  int frame_ = 1;
  std::string title_;
  WindowColours colours_;
  bool closeIcon_ = true;
  bool movable_ = false;
  bool resizable_ = false;
  bool open_ = false;
  int textCol_ = 0, textRow_ = 0;      // interior place of the first text, 0: none yet
  int cursorCol_ = 0, cursorRow_ = 0;  // the screen's cursor before the window opened
  bool zoomed_ = false;
  int unzoomed_[4] = {0, 0, 0, 0};
  screen::CellBlock under_;
  Mode mode_ = Mode::None;
  int grabCol_ = 0;  // where the top border was grabbed, from x1
};

}  // namespace tui

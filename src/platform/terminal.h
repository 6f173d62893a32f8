// The host terminal: bytes in and out, its size, raw mode.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

struct TermSize {
  int cols = 80;
  int rows = 25;
};

enum class ColourMode { Ansi8, Ansi16, Xterm256, TrueColour };

// What the terminal can show, decided once from TERM, COLORTERM and the locale.
struct TerminalTraits {
  ColourMode colours = ColourMode::Ansi16;
  bool utf8 = true;
  // An erase fills with the current background colour (not every terminal does: GNU screen
  // by default erases to the terminal's own background).
  bool bce = true;
  // Mouse reporting is asked for (not under GNU screen, where it costs the Esc key).
  bool mouse = true;
};

enum class WaitResult { Input, Resize, Timeout, Hangup };

// A host that draws the PC text screen itself (a web page's canvas) instead of understanding
// terminal bytes: it is given the cells as the PC's video memory held them, a character byte
// and an attribute byte per cell, row by row.
class CellDisplay {
 public:
  virtual ~CellDisplay() = default;
  // cells holds cols * rows pairs; the cursor is at cursorCol, cursorRow (1-based; 0 when the
  // screen has no focus), drawn only when visible. Hidden, it still marks the focus.
  virtual void show(const uint8_t* cells, int cols, int rows, int cursorCol, int cursorRow,
                    bool visible) = 0;
  // The host's window is too small for the screen: it shows this text (UTF-8) instead.
  virtual void showNotice(std::string_view /*text*/) {}
};

// A host whose console takes text and colours through calls, not escape sequences (the Windows
// console): console output after the screen was left or handed over goes to it.
class LineConsole {
 public:
  virtual ~LineConsole() = default;
  // A PC attribute byte, or the console's own colours.
  virtual void colour(uint8_t attr) = 0;
  virtual void defaultColour() = 0;
  // The visible part cleared in the colour of the moment, the cursor at its top left.
  virtual void clear() = 0;
  // The user's text moved up out of the visible part, into what the console keeps above it.
  virtual void scrollAway() = 0;
  // A line of text in UTF-8, and a new line.
  virtual void line(std::string_view utf8) = 0;
  // The console's own colours and a shown cursor.
  virtual void finish() = 0;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Raw mode, alternate screen, hidden cursor, no autowrap, mouse reporting on.
  virtual void enter() = 0;
  // Everything enter() changed, put back as it was.
  virtual void leave() = 0;
  // After leave() or suspend(), and the last output of the hand-over: that output is sure to
  // have reached the terminal before the user's keys can signal again.
  virtual void settle() {}
  // The terminal back to the user for a while (a child process), and taken again.
  virtual void suspend() = 0;
  virtual void resume() = 0;

  virtual TerminalTraits traits() const = 0;
  virtual TermSize size() = 0;

  // Blocks until input is readable (when wantInput), the terminal was resized or continued
  // after a stop, it hung up, or timeoutUs passed (timeoutUs < 0: no time limit).
  virtual WaitResult wait(bool wantInput, int64_t timeoutUs) = 0;
  // Reads what is available without blocking: > 0 bytes read, 0 nothing there, -1 hung up.
  virtual ssize_t read(char* buf, size_t len) = 0;
  virtual void write(std::string_view bytes) = 0;

  // The screen as cells rather than bytes, where the host draws them itself.
  virtual CellDisplay* cellDisplay() { return nullptr; }
  // Console output by calls rather than bytes, where the host needs that.
  virtual LineConsole* lineConsole() { return nullptr; }
  // Words for a screen reader, in UTF-8: what just changed (a highlighted line, a dialog's
  // title). Hosts without one let them go.
  virtual void announce(std::string_view /*words*/) {}
  // Whether the user is in the middle of something (a dialog, a calling run) that closing the
  // program now would cut short: a page asks before it is closed.
  virtual void setBusy(bool /*busy*/) {}
  // How to go on from what the screen shows, in UTF-8, where the host has a line for it beside
  // the screen (a page's hint); empty gives the line back to the host's own words.
  virtual void setHint(std::string_view /*words*/) {}
};

}  // namespace platform

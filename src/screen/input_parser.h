// Bytes from the terminal to keystroke codes and mouse events. Accepts the xterm, VT220, rxvt
// and Linux-console forms of each key; anything it does not know is consumed whole and dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "screen/keys.h"

namespace screen {

class InputParser {
 public:
  explicit InputParser(bool utf8 = true) : utf8_(utf8) {}

  void feed(const char* data, size_t len);
  // An incomplete sequence is waiting for more bytes.
  bool incomplete() const { return !buf_.empty() || inPaste_ || skip_ != Skip::None; }
  // A paste has begun and not yet ended: it lasts until its end marker, however slowly it
  // comes, or until a silence long enough to tell that the end is lost.
  bool pasting() const { return inPaste_; }
  // No more bytes came: a lone ESC is the Esc key, any other fragment is dropped, and so is a
  // paste that never ended.
  void timeout();
  // The next decoded event; mouse positions are terminal cells, 1-based.
  bool next(Event& ev);
  // Drops every event and byte read so far, half-read sequences too. A paste under way is
  // still one, so that its rest is dropped as it comes.
  void flush();

 private:
  void parse();
  // Each returns the bytes consumed from buf_[pos], or 0 when the sequence is not complete.
  size_t parseEscape(size_t pos);
  size_t parseCsi(size_t pos);
  size_t parseSs3(size_t pos);
  size_t parseUtf8(size_t pos);
  size_t skipPaste(size_t pos);
  // Drops the rest of a sequence that grew too long to keep; returns the bytes dropped.
  size_t skipOverlong(size_t pos);
  void key(uint16_t code) { out_.push_back({code, 0, 0}); }
  void mouse(int button, int col, int row, bool release);
  bool metaLetter(uint32_t cp);

  bool utf8_;
  bool inPaste_ = false;
  // A sequence longer than any terminal sends is dropped whole, however the reads split it,
  // so that its tail does not turn into keystrokes.
  enum class Skip { None, Csi, String, Ss3 } skip_ = Skip::None;
  std::string buf_;
  std::deque<Event> out_;
};

}  // namespace screen

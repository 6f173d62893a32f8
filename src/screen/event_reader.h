// The event reader: bytes from the terminal to keystrokes and mouse events on the 80 x 25
// screen, telling a lone Esc from a sequence and a double click from two clicks.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/terminal.h"
#include "screen/input_parser.h"
#include "screen/keys.h"

namespace screen {

// The terminal went away: the run ends.
struct Hangup {};

class EventReader {
 public:
  EventReader(platform::Terminal& terminal, platform::Clock& clock)
      : terminal_(terminal), clock_(clock), parser_(terminal.traits().utf8) {}

  // Reads what the terminal has, without waiting; false when there was nothing. Throws Hangup.
  bool read();
  // The next event already read, with mouse cells moved onto a screen shown at this size.
  bool take(Event& ev, platform::TermSize shownAt);
  // Whether a sequence is half read, and how long to give it before it counts as keys.
  bool incomplete() const { return parser_.incomplete(); }
  bool pasting() const { return parser_.pasting(); }
  void timeout() { parser_.timeout(); }
  // Drops every byte and half-read sequence there is, without waiting.
  void flush();

  static constexpr int kEscWaitMs = 30;
  // A paste's pieces may come far apart (a slow link); this long a silence means its end is
  // lost, and keys count again.
  static constexpr int kPasteWaitMs = 2000;
  static constexpr int kDoubleClickMs = 400;

 private:
  bool translate(Event& ev, platform::TermSize shownAt) const;

  platform::Terminal& terminal_;
  platform::Clock& clock_;
  InputParser parser_;
  int64_t lastPressUs_ = -1'000'000'000;
  int lastPressCol_ = 0, lastPressRow_ = 0;
};

}  // namespace screen

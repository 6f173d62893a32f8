// The PC console as the toolkit sees it: the text screen, the event reader over keyboard and
// mouse, timed waits, and plain console output once the screen has been left.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/clock.h"
#include "platform/speaker.h"
#include "platform/terminal.h"
#include "screen/input_parser.h"
#include "screen/keys.h"
#include "screen/renderer.h"
#include "screen/text_screen.h"

namespace tui {

// The terminal went away: the run ends.
struct Hangup {};

class Console {
 public:
  Console(platform::Terminal& terminal, platform::Clock& clock,
          platform::Speaker* speaker = nullptr);
  ~Console();

  // The program's name, for the notice shown while the terminal is too small.
  void setProgramName(std::string name) { renderer_.setProgramName(std::move(name)); }
  // Takes the terminal over (raw mode, alternate screen) and gives it back.
  void start();
  void stop();

  TextScreen& screen() { return screen_; }
  platform::Clock& clock() { return clock_; }
  platform::Terminal& terminal() { return terminal_; }
  platform::Speaker& speaker() { return *speaker_; }

  // Blocks until the user does something. Draws the screen first.
  Event nextEvent();
  // A timed wait: the screen is drawn and kept up to date across resizes; no input is read.
  // A wait that follows another at once starts where that one was meant to end, so that a
  // run of waits (and the tones timed by them) keeps its length exactly.
  void delay(int ms);
  void delayUntil(int64_t deadlineUs);
  // The moment the next wait starts from: the end of the last one if that was just now.
  int64_t timelineNow();
  // The toolkit's error beep: 2000 Hz for a tenth of a second, without waiting for it.
  void beep();
  // Discards every pending input byte and half-read sequence, without waiting.
  void flushKeyboard();
  // Brings the terminal up to date with the screen.
  void render();
  // The terminal's contents are unknown (after a child process): repaint all of it.
  void repaintAll();

  // The terminal to a child process and back: cooked mode, cursor shown and no mouse while
  // the child runs; afterwards the size is read afresh and the whole screen repainted.
  void handOver();
  void takeBack();

  // Console output after stop() or handOver(): a colour, a cleared screen, lines of text.
  void consoleColour(uint8_t attr);
  void consoleClear();
  void consoleLine(std::string_view text);
  void consoleFinish();

  static constexpr int kEscWaitMs = 30;
  static constexpr int kDoubleClickMs = 400;
  static constexpr int64_t kBeepUs = 100'000;

 private:
  bool readInput();
  bool translate(Event& ev);
  // The next event already read, if there is one.
  bool takeEvent(Event& ev);

  platform::Terminal& terminal_;
  platform::Clock& clock_;
  platform::NullSpeaker silent_;
  platform::Speaker* speaker_;
  int64_t lastDeadlineUs_ = -1'000'000'000;
  int64_t beepEndUs_ = -1'000'000'000;
  TextScreen screen_;
  Renderer renderer_;
  InputParser parser_;
  platform::TermSize size_;
  bool started_ = false;
  int64_t lastPressUs_ = -1'000'000'000;
  int lastPressCol_ = 0, lastPressRow_ = 0;
};

}  // namespace tui

// Timed waits: the screen is drawn and kept up to date across resizes; no input is read. A
// wait that follows another starts where that one was meant to end, so that a run of waits
// (and the tones timed by them) keeps its length exactly, even when the host wakes the
// program late (a browser's background tab); a wait for input, a child process or a stop
// between them starts the next afresh.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"
#include "platform/speaker.h"
#include "platform/terminal.h"

namespace screen {

class TimedWaits {
 public:
  // draw brings the terminal up to date; repaint makes the next draw repaint everything.
  TimedWaits(platform::Terminal& terminal, platform::Clock& clock, platform::Speaker& speaker,
             std::function<void()> draw, std::function<void()> repaint)
      : terminal_(terminal),
        clock_(clock),
        speaker_(speaker),
        draw_(std::move(draw)),
        repaint_(std::move(repaint)) {}

  void delay(int ms) { delayUntil(timelineNow() + int64_t(ms) * 1000); }
  // Throws Hangup when the terminal goes away meanwhile.
  void delayUntil(int64_t deadlineUs);
  // The moment the next wait starts from: the end of the last one while the run of waits goes
  // on, else now.
  int64_t timelineNow();
  // Something other than a timed wait happened (input was awaited, a child ran): the next
  // wait starts from now.
  void breakChain() { chained_ = false; }
  // The error beep: 2000 Hz for a tenth of a second, without waiting for it; one asked for
  // while one sounds adds none.
  void beep();

  static constexpr int64_t kBeepUs = 100'000;

 private:
  platform::Terminal& terminal_;
  platform::Clock& clock_;
  platform::Speaker& speaker_;
  std::function<void()> draw_, repaint_;
  int64_t lastDeadlineUs_ = -1'000'000'000;
  bool chained_ = false;
  int64_t beepEndUs_ = -1'000'000'000;
};

}  // namespace screen

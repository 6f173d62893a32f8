#include "screen/timed_waits.h"

#include "screen/event_reader.h"

namespace screen {

int64_t TimedWaits::timelineNow() {
  int64_t now = clock_.nowUs();
  return chained_ && lastDeadlineUs_ <= now ? lastDeadlineUs_ : now;
}

void TimedWaits::delayUntil(int64_t deadline) {
  draw_();
  bool interrupted = false;
  for (int64_t left; (left = deadline - clock_.nowUs()) > 0;) {
    switch (terminal_.wait(false, left)) {
      case platform::WaitResult::Resize:
        // Also a continue after a stop: the time stopped is not made up for.
        interrupted = true;
        repaint_();
        draw_();
        break;
      case platform::WaitResult::Hangup:
        throw Hangup{};
      default:
        break;
    }
  }
  lastDeadlineUs_ = deadline;
  chained_ = !interrupted;
}

// The beep sounds while the program goes on, so that a flood of refused keys does not queue
// a tenth of a second each.
void TimedWaits::beep() {
  int64_t t = clock_.nowUs();
  if (t < beepEndUs_) return;
  beepEndUs_ = t + kBeepUs;
  speaker_.start(2000, t);
  speaker_.stop(beepEndUs_);
}

}  // namespace screen

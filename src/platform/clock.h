// Monotonic time, timed sleeps and the DOS time of day.
#pragma once

#include <cstdint>

namespace platform {

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Microseconds on a monotonic clock.
  virtual int64_t nowUs() = 0;
  virtual void sleepUntilUs(int64_t deadlineUs) = 0;
  virtual TimeOfDay timeOfDay() = 0;
};

// The host's own monotonic clock in microseconds, and a sleep until a moment of it: what the
// system clock and the host's other parts (the terminal, the sound writer) keep time by. Safe
// in a signal handler.
int64_t MonotonicUs();
void SleepUntilMonotonicUs(int64_t deadlineUs);

class SystemClock : public Clock {
 public:
  int64_t nowUs() override;
  void sleepUntilUs(int64_t deadlineUs) override;
  TimeOfDay timeOfDay() override;
};

}  // namespace platform

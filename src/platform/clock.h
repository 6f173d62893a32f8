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

class SystemClock : public Clock {
 public:
  int64_t nowUs() override;
  void sleepUntilUs(int64_t deadlineUs) override;
  TimeOfDay timeOfDay() override;
};

// Virtual time for tests: sleeping moves time on at once.
class FakeClock : public Clock {
 public:
  int64_t nowUs() override { return now_; }
  void sleepUntilUs(int64_t deadlineUs) override {
    if (deadlineUs > now_) now_ = deadlineUs;
  }
  TimeOfDay timeOfDay() override;
  void advanceUs(int64_t us) { now_ += us; }
  // The time of day at virtual time 0.
  void setTimeOfDay(int hour, int minute, int second, int hundredths);

 private:
  int64_t now_ = 1'000'000;
  int64_t dayStartCs_ = 0;  // hundredths of a second since midnight at virtual time 0
};

}  // namespace platform

// Virtual time for tests: sleeping moves time on at once.
#pragma once

#include "platform/clock.h"

namespace platform {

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

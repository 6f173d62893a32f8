/*
 * Derives a time of day that wraps at midnight from the virtual microsecond count.
 */
#include "fake_clock.h"

namespace platform {

TimeOfDay FakeClock::timeOfDay() {
  int64_t cs = (dayStartCs_ + now_ / 10'000) % (24 * 3600 * 100);
  return {int(cs / 360000), int(cs / 6000 % 60), int(cs / 100 % 60), int(cs % 100)};
}

void FakeClock::setTimeOfDay(int hour, int minute, int second, int hundredths) {
  int64_t want = ((hour * 60 + minute) * 60 + second) * 100 + hundredths;
  int64_t day = 24 * 3600 * 100;
  // The added day lifts a negative remainder: midnight wanted at now_ 1'000'000 gives -100, stored
  // as 8639900.
  dayStartCs_ = ((want - now_ / 10'000) % day + day) % day;
}

}  // namespace platform

#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

int64_t SystemClock::nowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

void SystemClock::sleepUntilUs(int64_t deadlineUs) {
  timespec ts{};
  ts.tv_sec = deadlineUs / 1'000'000;
  ts.tv_nsec = (deadlineUs % 1'000'000) * 1000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

TimeOfDay SystemClock::timeOfDay() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, int(ts.tv_nsec / 10'000'000)};
}

TimeOfDay FakeClock::timeOfDay() {
  int64_t cs = (dayStartCs_ + now_ / 10'000) % (24 * 3600 * 100);
  return {int(cs / 360000), int(cs / 6000 % 60), int(cs / 100 % 60), int(cs % 100)};
}

void FakeClock::setTimeOfDay(int hour, int minute, int second, int hundredths) {
  int64_t want = ((hour * 60 + minute) * 60 + second) * 100 + hundredths;
  int64_t day = 24 * 3600 * 100;
  dayStartCs_ = ((want - now_ / 10'000) % day + day) % day;
}

}  // namespace platform

/*
 * Wraps the kernel's monotonic and real-time clocks; SystemClock forwards to the free functions,
 * so both share one timeline.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

int64_t MonotonicUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

void SleepUntilMonotonicUs(int64_t deadlineUs) {
  timespec ts{};
  ts.tv_sec = deadlineUs / 1'000'000;
  ts.tv_nsec = (deadlineUs % 1'000'000) * 1000;
  // The deadline is absolute, so a sleep interrupted by a signal resumes without drifting.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

int64_t SystemClock::nowUs() { return MonotonicUs(); }

void SystemClock::sleepUntilUs(int64_t deadlineUs) { SleepUntilMonotonicUs(deadlineUs); }

TimeOfDay SystemClock::timeOfDay() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  // Hundredths are cut, not rounded: 987,654,321 ns gives 98.
  return {local.tm_hour, local.tm_min, local.tm_sec, int(ts.tv_nsec / 10'000'000)};
}

}  // namespace platform

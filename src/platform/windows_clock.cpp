// The clock on Windows: the performance counter, sleeps on a high-resolution waitable timer
// (or at 1 ms granularity where there is none), and the local time of day.
#include <windows.h>

#include "platform/clock.h"
#include "platform/windows_host.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace platform {
namespace {

int64_t CounterFrequency() {
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return int64_t(f.QuadPart);
  }();
  return frequency;
}

// Each thread that sleeps has a timer of its own.
HANDLE SleepTimer() {
  thread_local HANDLE timer = MakeWaitTimer();
  return timer;
}

}  // namespace

HANDLE MakeWaitTimer() {
  HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                    TIMER_ALL_ACCESS);
  return t ? t : CreateWaitableTimerW(nullptr, TRUE, nullptr);
}

int64_t MonotonicUs() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  int64_t f = CounterFrequency();
  return int64_t(c.QuadPart) / f * 1'000'000 + int64_t(c.QuadPart) % f * 1'000'000 / f;
}

void SleepUntilMonotonicUs(int64_t deadlineUs) {
  for (;;) {
    int64_t left = deadlineUs - MonotonicUs();
    if (left <= 0) return;
    HANDLE timer = SleepTimer();
    LARGE_INTEGER due;
    due.QuadPart = -left * 10;  // relative, in 100 ns
    if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
      WaitForSingleObject(timer, INFINITE);
    } else {
      Sleep(DWORD((left + 999) / 1000));
    }
  }
}

int64_t SystemClock::nowUs() { return MonotonicUs(); }

void SystemClock::sleepUntilUs(int64_t deadlineUs) { SleepUntilMonotonicUs(deadlineUs); }

TimeOfDay SystemClock::timeOfDay() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wHour, t.wMinute, t.wSecond, t.wMilliseconds / 10};
}

}  // namespace platform

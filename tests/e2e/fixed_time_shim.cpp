// Loaded into the program by a test (LD_PRELOAD): the wall clock stands at the time given in
// WARBALON_FIXED_TIME (seconds since 1970), as libfaketime's does, but without a single
// descriptor of its own, for the tests that count the program's descriptors. The monotonic
// clock, which the program's waits use, runs on.
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

extern "C" int clock_gettime(clockid_t id, struct timespec* ts) {
  using Real = int (*)(clockid_t, struct timespec*);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "clock_gettime"));
  int r = real(id, ts);
  const char* fixed = getenv("WARBALON_FIXED_TIME");
  if (r == 0 && fixed && (id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE)) {
    ts->tv_sec = time_t(atoll(fixed));
    ts->tv_nsec = 0;
  }
  return r;
}

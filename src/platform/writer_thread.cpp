#include "platform/writer_thread.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <thread>

namespace platform {

void StartWriterThread(std::function<void()> body) {
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  std::thread(std::move(body)).detach();
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

namespace {

// The kernel's sched_attr (glibc has no wrapper).
struct SchedAttr {
  uint32_t size;
  uint32_t policy;
  uint64_t flags;
  int32_t nice;
  uint32_t priority;
  uint64_t runtime;
  uint64_t deadline;
  uint64_t period;
};

}  // namespace

void PrioritiseSoundWriter() {
  // Wakes to the microsecond rather than within the default 50 us of slack.
  prctl(PR_SET_TIMERSLACK, 1UL);
  // A low real-time priority: above every ordinary task, below the audio servers'.
  constexpr int kWanted = 10;
  sched_param p{};
  p.sched_priority = kWanted;
  if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) == 0) return;
  rlimit limit{};
  if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur > 0) {
    p.sched_priority = int(std::min<rlim_t>(limit.rlim_cur, kWanted));
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) == 0) return;
  }
  // An ordinary thread asking for a 0.1 ms slice: the fair scheduler gives it the earliest
  // deadline on waking, so it runs ahead of busy tasks (Linux 6.12 and later; older kernels
  // take it as an ordinary thread).
  SchedAttr attr{};
  attr.size = sizeof attr;
  attr.policy = SCHED_OTHER;
  attr.runtime = 100'000;
  syscall(SYS_sched_setattr, 0, &attr, 0);
}

}  // namespace platform

// The speaker's writer on its own: how much sound is still queued when it writes the next
// chunk (the lead that rides out a late wake-up), and how often a device playing in real time
// would have run dry, on an idle machine and with every core busy. Nothing here is a test.
//
//   sound_bench [tones]
//
// The sound goes into an ALSA file device (WARBALON_CAPTURE_CONFIG) that is thrown away.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/alsa_speaker.h"
#include "platform/clock.h"

namespace {

// A calling run in miniature, timed as the program times it: each tone starts where the last
// was meant to end, and the caller sleeps to each end.
platform::AlsaSpeaker::Stats Run(int tones) {
  platform::AlsaSpeaker speaker;
  int64_t t = platform::MonotonicUs();
  speaker.beginRun(t);
  unsigned seed = 1;
  for (int i = 0; i < tones; ++i) {
    seed = seed * 134775813u + 1;
    unsigned hz = 100 + (seed >> 16) % 900, ms = 80 + (seed >> 8) % 120;
    speaker.start(hz, t);
    t += int64_t(ms) * 1000;
    platform::SleepUntilMonotonicUs(t);
    speaker.stop(t);
  }
  speaker.endRun(t);
  platform::SleepUntilMonotonicUs(t + 600'000);
  return speaker.stats();
}

void Print(const char* what, const platform::AlsaSpeaker::Stats& st) {
  std::printf("| %-44s | %8.1f ms | %9d |\n", what, double(st.leastLeadUs) / 1000.0, st.underruns);
}

}  // namespace

int main(int argc, char** argv) {
  int tones = argc > 1 ? std::atoi(argv[1]) : 60;
  setenv("ALSA_CONFIG_PATH", WARBALON_CAPTURE_CONFIG, 1);
  setenv("WARBALON_CAPTURE", "/dev/null", 1);
  std::printf("| %-44s | %11s | %9s |\n", "writer", "least lead", "underruns");
  std::printf("|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(13, '-').c_str(),
              std::string(11, '-').c_str());
  Print("idle machine", Run(tones));
  // Every core busy: stress-ng when it is there, else plain busy loops.
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  // The load is a process group of its own, so that one kill ends all of it.
  pid_t load = fork();
  if (load == 0) {
    setpgid(0, 0);
    std::string n = std::to_string(cores);
    execlp("stress-ng", "stress-ng", "--quiet", "--cpu", n.c_str(), "--timeout", "600s",
           static_cast<char*>(nullptr));
    for (long i = 1; i < cores; ++i)
      if (fork() == 0) break;
    for (;;) asm volatile("" ::: "memory");
  }
  if (load > 0) setpgid(load, load);
  sleep(1);
  platform::AlsaSpeaker::Stats loaded = Run(tones);
  kill(-load, SIGKILL);
  kill(load, SIGKILL);
  waitpid(load, nullptr, 0);
  Print(("all " + std::to_string(cores) + " cores busy").c_str(), loaded);
  return 0;
}

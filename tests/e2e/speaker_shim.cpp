// Loaded into the program by a test (LD_PRELOAD): a stand-in for the kernel's PC speaker. It
// answers for the devices named by WARBALON_SPEAKER_AS and records what the program tells them
// in WARBALON_SPEAKER_LOG, a line each: the monotonic time in microseconds, then "tone HZ"
// (an input device's EV_SND/SND_TONE) or "kiocsound DIVISOR" (the Linux console).
//   pcspkr   the speaker's own input device (/dev/input/by-path/platform-pcspkr-event-spkr)
//   event3   no such device, but /dev/input/event3 makes tones (event0-2 are other devices)
//   console  no input device; the terminal is a Linux virtual console
//   denied   the input devices are there but not the user's, and no virtual console
// WARBALON_SPEAKER_FAULT makes the input device misbehave ("refused HZ" is logged for a tone
// it did not take, "hung HZ" for one that never returns):
//   eagain   every other write is refused for now (EAGAIN)
//   slow     every write takes 3 ms
//   busy     from the first tone on, a non-blocking write is refused and a blocking one
//            never returns
//   stuck    from the first tone on, no write returns
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr char kSpeaker[] = "/dev/input/by-path/platform-pcspkr-event-spkr";
int g_fake = -1;  // the descriptor handed out for the speaker's device
bool g_nonblocking = false;
bool g_toneAsked = false;
int g_writes = 0;
int g_log = -1;

const char* As() {
  const char* as = getenv("WARBALON_SPEAKER_AS");
  return as ? as : "";
}

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

ssize_t RealWrite(int fd, const void* p, size_t n) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  return real(fd, p, n);
}

// Async-signal-safe: the program calls it from its signal handlers too.
void Log(const char* what, long value) {
  if (g_log < 0) {
    const char* path = getenv("WARBALON_SPEAKER_LOG");
    if (!path) return;
    static auto realOpen = Real<int (*)(const char*, int, ...)>("open");
    g_log = realOpen(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (g_log < 0) return;
  }
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  char line[96];
  size_t n = 0;
  auto number = [&](long v) {
    char digits[24];
    size_t k = 0;
    bool negative = v < 0;
    unsigned long u = negative ? 0UL - (unsigned long)v : (unsigned long)v;
    do digits[k++] = char('0' + u % 10);
    while ((u /= 10) != 0);
    if (negative) line[n++] = '-';
    while (k) line[n++] = digits[--k];
  };
  number(long(ts.tv_sec) * 1000000L + ts.tv_nsec / 1000);
  line[n++] = ' ';
  for (const char* c = what; *c; ++c) line[n++] = *c;
  line[n++] = ' ';
  number(value);
  line[n++] = '\n';
  RealWrite(g_log, line, n);
}

// What the stand-in says of a path: a descriptor for it, or -1 with errno; -2 for a real one.
int Stand(const char* path) {
  const char* as = As();
  const bool input = strncmp(path, "/dev/input/", 11) == 0;
  if (!input) return -2;
  bool ours = (strcmp(as, "pcspkr") == 0 && strcmp(path, kSpeaker) == 0) ||
              (strcmp(as, "event3") == 0 && strcmp(path, "/dev/input/event3") == 0);
  bool other = strcmp(as, "event3") == 0 &&
               (strcmp(path, "/dev/input/event0") == 0 || strcmp(path, "/dev/input/event1") == 0 ||
                strcmp(path, "/dev/input/event2") == 0);
  if (strcmp(as, "denied") == 0 && strncmp(path, "/dev/input/event", 16) == 0 &&
      atoi(path + 16) < 6) {
    errno = EACCES;
    return -1;
  }
  if (!ours && !other) {
    errno = ENOENT;
    return -1;
  }
  static auto realOpen = Real<int (*)(const char*, int, ...)>("open");
  int fd = realOpen("/dev/null", O_WRONLY | O_CLOEXEC);
  if (ours) g_fake = fd;
  return fd;
}

const char* Fault() {
  const char* f = getenv("WARBALON_SPEAKER_FAULT");
  return f ? f : "";
}

void SleepMs(long ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000};
  while (nanosleep(&t, &t) != 0) {
  }
}

// False when the device refuses this write now.
bool Takes(int value) {
  const char* f = Fault();
  g_toneAsked = g_toneAsked || value != 0;
  if (strcmp(f, "eagain") == 0) return ++g_writes % 2 == 1;
  if (strcmp(f, "slow") == 0) SleepMs(3);
  const bool hung = strcmp(f, "stuck") == 0 || (strcmp(f, "busy") == 0 && !g_nonblocking);
  if (g_toneAsked && hung) {
    Log("hung", value);
    for (;;) SleepMs(1000);
  }
  return !(g_toneAsked && strcmp(f, "busy") == 0);
}

int Opened(const char* path, int flags, mode_t mode, const char* name) {
  int stood = Stand(path);
  if (stood >= 0 && stood == g_fake) g_nonblocking = (flags & O_NONBLOCK) != 0;
  if (stood != -2) return stood;
  static auto realOpen = Real<int (*)(const char*, int, ...)>(name);
  return realOpen(path, flags, mode);
}

mode_t ModeOf(int flags, va_list ap) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(ap, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  return Opened(path, flags, mode, "open");
}

int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  return Opened(path, flags, mode, "open64");
}

int __open_2(const char* path, int flags) { return Opened(path, flags, 0, "open"); }
int __open64_2(const char* path, int flags) { return Opened(path, flags, 0, "open64"); }

int openat(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  int stood = path[0] == '/' ? Stand(path) : -2;
  if (stood >= 0 && stood == g_fake) g_nonblocking = (flags & O_NONBLOCK) != 0;
  if (stood != -2) return stood;
  static auto real = Real<int (*)(int, const char*, int, ...)>("openat");
  return real(dir, path, flags, mode);
}

ssize_t write(int fd, const void* p, size_t n) {
  if (fd >= 0 && fd == g_fake && n == sizeof(input_event)) {
    const input_event* ev = static_cast<const input_event*>(p);
    if (ev->type != EV_SND || ev->code != SND_TONE) return ssize_t(n);
    if (!Takes(ev->value)) {
      Log("refused", ev->value);
      errno = EAGAIN;
      return -1;
    }
    Log("tone", ev->value);
    return ssize_t(n);
  }
  return RealWrite(fd, p, n);
}

int ioctl(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  const bool console = strcmp(As(), "console") == 0;
  if (fd >= 0 && fd == g_fake && _IOC_TYPE(request) == 'E' &&
      _IOC_NR(request) == _IOC_NR(EVIOCGBIT(EV_SND, 0))) {
    size_t len = _IOC_SIZE(request);
    memset(arg, 0, len);
    static_cast<unsigned char*>(arg)[SND_TONE / 8] |= 1 << (SND_TONE % 8);
    return int(len);
  }
  if (console && isatty(fd) && request == KDGKBTYPE) {
    *static_cast<char*>(arg) = KB_101;
    return 0;
  }
  if (console && isatty(fd) && request == KIOCSOUND) {
    Log("kiocsound", long(reinterpret_cast<unsigned long>(arg)));
    return 0;
  }
  static auto real = Real<int (*)(int, unsigned long, ...)>("ioctl");
  return real(fd, request, arg);
}

}  // extern "C"

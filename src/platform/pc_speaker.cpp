#include "platform/pc_speaker.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/clock.h"

namespace platform {
namespace {

enum Kind : int { kInputDevice = 0, kConsole = 1 };

// What the signal handlers need; set while the writer runs, cleared before the device closes.
volatile sig_atomic_t g_fd = -1;
volatile sig_atomic_t g_kind = kInputDevice;
volatile sig_atomic_t g_wakeFd = -1;
std::atomic<bool> g_resync{false};
std::atomic<bool> g_held{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Async-signal-safe: one write or ioctl. hz 0 silences.
bool Sound(int fd, int kind, unsigned hz) {
  if (kind == kConsole) return ioctl(fd, KIOCSOUND, (unsigned long)PcTimerDivisor(hz)) == 0;
  input_event ev{};
  ev.type = EV_SND;
  ev.code = SND_TONE;
  // The device takes whole hertz and divides its own clock by them.
  ev.value = hz ? int(std::lround(PcTimerHz(hz))) : 0;
  return ::write(fd, &ev, sizeof ev) == ssize_t(sizeof ev);
}

bool MakesTones(int fd) {
  unsigned long bits[(SND_MAX + 1 + CHAR_BIT * sizeof(long) - 1) / (CHAR_BIT * sizeof(long))] = {};
  if (ioctl(fd, EVIOCGBIT(EV_SND, sizeof bits), bits) < 0) return false;
  return (bits[SND_TONE / (CHAR_BIT * sizeof(long))] >> (SND_TONE % (CHAR_BIT * sizeof(long)))) & 1;
}

std::string Why(int err) {
  switch (err) {
    case ENOENT:
      return "not there";
    case EACCES:
    case EPERM:
      return "permission denied";
    default:
      return std::strerror(err);
  }
}

}  // namespace

struct PcSpeaker::Writer {
  int fd = -1;
  int kind = kInputDevice;
  std::string device;
  int wake[2] = {-1, -1};
  std::mutex mutex;
  std::deque<std::pair<unsigned, int64_t>> changes;
  bool quit = false;
  bool done = false;
  std::condition_variable ended;

  void poke() {
    char c = 'w';
    (void)!::write(wake[1], &c, 1);
  }

  // Each change at its moment; after a continue (or a handler's silence) the tone of the
  // program's present again. What is past when the writer wakes is skipped, not played late.
  void run() {
    unsigned want = 0;     // the program's tone of the moment
    unsigned written = 0;  // what the speaker was last told
    bool known = false;    // ... and whether it still holds it
    for (;;) {
      const int64_t now = MonotonicUs();
      int64_t next = -1;
      bool ending;
      {
        std::lock_guard<std::mutex> lock(mutex);
        while (!changes.empty() && changes.front().second <= now) {
          want = changes.front().first;
          changes.pop_front();
        }
        if (!changes.empty()) next = changes.front().second;
        ending = quit;
      }
      if (g_resync.exchange(false)) known = false;
      if (ending) {
        Sound(fd, kind, 0);
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        ended.notify_all();
        return;
      }
      // Held silent while the program stops; a hold that came during the write wins.
      const unsigned out = g_held.load() ? 0 : want;
      if (!known || out != written) {
        Sound(fd, kind, out);
        written = out;
        if (out && g_held.load()) {
          Sound(fd, kind, 0);
          written = 0;
        }
        known = true;
      }
      pollfd pfd{wake[0], POLLIN, 0};
      timespec wait{};
      if (next >= 0) {
        const int64_t us = std::max<int64_t>(0, next - MonotonicUs());
        wait.tv_sec = time_t(us / 1'000'000);
        wait.tv_nsec = long(us % 1'000'000) * 1000;
      }
      if (ppoll(&pfd, 1, next >= 0 ? &wait : nullptr, nullptr) > 0) {
        char buf[64];
        while (::read(wake[0], buf, sizeof buf) > 0) {
        }
      }
    }
  }
};

std::unique_ptr<PcSpeaker> PcSpeaker::open(int terminalFd, std::string& why) {
  auto w = std::make_shared<Writer>();
  std::string tried;
  auto take = [&](int fd, int kind, std::string device) {
    w->fd = fd;
    w->kind = kind;
    w->device = std::move(device);
  };
  // The speaker's own input device, then any that makes tones (a laptop's beeper).
  int fd = ::open(kSpeakerDevice, O_WRONLY | O_CLOEXEC);
  if (fd >= 0 && MakesTones(fd)) {
    take(fd, kInputDevice, kSpeakerDevice);
  } else {
    tried += std::string("  ") + kSpeakerDevice + ": " + (fd >= 0 ? "makes no tones" : Why(errno)) +
             "\n";
    if (fd >= 0) ::close(fd);
    int denied = 0, none = 0;
    std::string firstDenied;
    for (int n = 0; n < 64 && w->fd < 0; ++n) {
      const std::string path = "/dev/input/event" + std::to_string(n);
      fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) {
        if (errno == EACCES || errno == EPERM) {
          if (!denied++) firstDenied = path;
        }
        continue;
      }
      if (MakesTones(fd)) {
        take(fd, kInputDevice, path);
        break;
      }
      ++none;
      ::close(fd);
    }
    if (w->fd < 0) {
      std::string events;
      if (denied)
        events = "permission denied for " + std::to_string(denied) + " (" + firstDenied +
                 (denied > 1 ? " and more)" : ")");
      if (none)
        events += (events.empty() ? "" : "; ") + std::to_string(none) + " open, none makes tones";
      tried +=
          "  /dev/input/event*: " + (events.empty() ? std::string("none there") : events) + "\n";
    }
  }
  // The Linux console's own speaker call, on the terminal when it is a virtual console.
  if (w->fd < 0) {
    char type = 0;
    if (ioctl(terminalFd, KDGKBTYPE, &type) < 0) {
      tried += "  the Linux console: the terminal is not a virtual console\n";
    } else if (ioctl(terminalFd, KIOCSOUND, 0UL) < 0) {
      tried += "  the Linux console: " + Why(errno) + "\n";
    } else {
      int dup = fcntl(terminalFd, F_DUPFD_CLOEXEC, 3);
      if (dup >= 0) take(dup, kConsole, "the Linux console");
    }
  }
  if (w->fd < 0) {
    why = "there is no PC speaker this program may use. Tried:\n" + tried +
          "To be given it, join the input group (then log in again), or give the speaker's "
          "device a udev rule (see the README). --sound=device plays the tones on the sound "
          "card.";
    return nullptr;
  }
  if (pipe2(w->wake, O_CLOEXEC | O_NONBLOCK) < 0) {
    ::close(w->fd);
    why = std::string("cannot make a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  Sound(w->fd, w->kind, 0);
  g_kind = w->kind;
  g_wakeFd = w->wake[1];
  g_fd = w->fd;
  // Signals are the main thread's (the terminal's handlers act on the whole program).
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  std::thread([w] { w->run(); }).detach();
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return std::unique_ptr<PcSpeaker>(new PcSpeaker(w));
}

PcSpeaker::~PcSpeaker() {
  bool done;
  {
    std::unique_lock<std::mutex> lock(writer_->mutex);
    writer_->quit = true;
    writer_->poke();
    // The writer silences the speaker as it ends; one stuck in the device is left behind.
    done = writer_->ended.wait_for(lock, std::chrono::milliseconds(300),
                                   [&] { return writer_->done; });
  }
  g_fd = -1;
  g_wakeFd = -1;
  Sound(writer_->fd, writer_->kind, 0);
  if (done) {
    ::close(writer_->fd);
    ::close(writer_->wake[0]);
    ::close(writer_->wake[1]);
  }
}

void PcSpeaker::start(unsigned hz, int64_t atUs) {
  {
    std::lock_guard<std::mutex> lock(writer_->mutex);
    writer_->changes.emplace_back(hz, atUs);
  }
  writer_->poke();
}

void PcSpeaker::stop(int64_t atUs) { start(0, atUs); }

const std::string& PcSpeaker::device() const { return writer_->device; }

void SilencePcSpeakerFromHandler() {
  int saved = errno;
  g_held.store(true);
  int fd = g_fd;
  if (fd >= 0) Sound(fd, g_kind, 0);
  errno = saved;
}

void ResumePcSpeakerFromHandler() {
  int saved = errno;
  int fd = g_fd;
  if (fd >= 0) Sound(fd, g_kind, 0);
  g_held.store(false);
  g_resync.store(true);
  int wake = g_wakeFd;
  if (wake >= 0) {
    char c = 'r';
    (void)!::write(wake, &c, 1);
  }
  errno = saved;
}

}  // namespace platform

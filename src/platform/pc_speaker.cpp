#include "platform/pc_speaker.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

#include "platform/clock.h"
#include "platform/writer_thread.h"

namespace platform {
namespace {

enum Kind : int { kInputDevice = 0, kConsole = 1 };

// What the signal handlers share with the writer. The device while it may be told anything
// (-1 once it is being let go), and its kind; the writer's wake-up.
std::atomic<int> g_fd{-1};
std::atomic<int> g_kind{kInputDevice};
std::atomic<int> g_wakeFd{-1};
// The program is stopping or ending: nothing but silence is told.
std::atomic<bool> g_held{false};
// A continue: the writer tells the device the present tone again.
std::atomic<bool> g_resync{false};
// The writer is telling the device a tone, and how many handlers are using g_fd.
std::atomic<bool> g_telling{false};
std::atomic<int> g_inHandlers{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// Async-signal-safe: one write or ioctl. hz 0 silences. False when the device refused it.
bool Sound(int fd, int kind, unsigned hz) {
  if (kind == kConsole) return ioctl(fd, KIOCSOUND, (unsigned long)PcTimerDivisor(hz)) == 0;
  input_event ev{};
  ev.type = EV_SND;
  ev.code = SND_TONE;
  // The kernel divides its own 1193182 Hz clock by the value it is given: the frequency asked
  // for gives the PC timer's divisor.
  ev.value = hz > 18 ? int(hz) : 0;
  return ::write(fd, &ev, sizeof ev) == ssize_t(sizeof ev);
}

void SleepUs(long us) {
  timespec t{0, us * 1000};
  nanosleep(&t, nullptr);
}

// Async-signal-safe; held is already set, so the writer begins no new tone. One of its under
// way lands first and the silence after it; a device stuck in it for 20 ms would hold the
// silence up as well, and is left alone.
void SilenceFromHandler() {
  g_inHandlers.fetch_add(1);
  const int fd = g_fd.load();
  if (fd >= 0) {
    for (int i = 0; g_telling.load() && i < 200; ++i) SleepUs(100);
    if (!g_telling.load()) Sound(fd, g_kind.load(), 0);
  }
  g_inHandlers.fetch_sub(1);
}

enum class Told { Done, Refused, Held };

// The writer's side of the hand-shake with the handlers: a tone is told only while the
// program is not held, and a handler's silence always comes after it.
Told Tell(int fd, int kind, unsigned hz) {
  g_telling.store(true);
  if (g_held.load() && hz != 0) {
    g_telling.store(false);
    return Told::Held;
  }
  const bool ok = Sound(fd, kind, hz);
  g_telling.store(false);
  return ok ? Told::Done : Told::Refused;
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

  void poke() {
    char c = 'w';
    (void)!::write(wake[1], &c, 1);
  }

  // No handler may use the device any more; then it is closed.
  void letGo() {
    g_fd.store(-1);
    while (g_inHandlers.load() > 0) SleepUs(100);
    ::close(fd);
  }

  // Each change at its moment; after a continue the tone of the program's present again. What
  // is past when the writer wakes is skipped, not played late. A change the device refuses is
  // tried again until the next one is due; a device that refuses everything for a while is
  // told one silence and given up.
  void run(ToneQueue& queue) {
    PrioritiseSoundWriter();
    unsigned want = 0;     // the program's tone of the moment
    unsigned written = 0;  // what the speaker was last told
    bool known = true;     // ... and whether it still holds it (it was silenced at the start)
    bool given = false;    // the device is given up
    int64_t refusedSince = -1;
    for (;;) {
      const int64_t now = MonotonicUs();
      int64_t next = -1;
      bool ending;
      {
        std::lock_guard<std::mutex> lock(queue.mutex);
        while (!queue.changes.empty() && queue.changes.front().atUs <= now) {
          want = queue.changes.front().hz;
          queue.changes.pop_front();
        }
        if (!queue.changes.empty()) next = queue.changes.front().atUs;
        ending = queue.quit;
      }
      if (g_resync.exchange(false)) known = false;
      if (ending) break;
      bool retry = false;
      if (!given && (!known || want != written)) {
        switch (Tell(fd, kind, want)) {
          case Told::Done:
            written = want;
            known = true;
            refusedSince = -1;
            break;
          case Told::Held:
            // Silent until the continue, which asks for the tone again.
            written = 0;
            known = true;
            refusedSince = -1;
            break;
          case Told::Refused:
            if (refusedSince < 0) refusedSince = now;
            if (now - refusedSince < kGiveUpUs) {
              retry = true;
            } else {
              Tell(fd, kind, 0);
              letGo();
              given = true;
            }
            break;
        }
      }
      int64_t until = next;
      if (retry) until = until < 0 ? now + kRetryUs : std::min(until, now + kRetryUs);
      pollfd pfd{wake[0], POLLIN, 0};
      timespec wait{};
      if (until >= 0) {
        const int64_t us = std::max<int64_t>(0, until - MonotonicUs());
        wait.tv_sec = time_t(us / 1'000'000);
        wait.tv_nsec = long(us % 1'000'000) * 1000;
      }
      if (ppoll(&pfd, 1, until >= 0 ? &wait : nullptr, nullptr) > 0) {
        char buf[64];
        while (::read(wake[0], buf, sizeof buf) > 0) {
        }
      }
    }
    if (!given) {
      Tell(fd, kind, 0);
      letGo();
    }
    queue.finish();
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
  // Opened without blocking: a device that cannot take a tone now refuses it rather than
  // holding the writer (and the handlers) up.
  int fd = ::open(kSpeakerDevice, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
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
      fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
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
  g_held.store(false);
  g_kind.store(w->kind);
  g_wakeFd.store(w->wake[1]);
  g_fd.store(w->fd);
  auto queue = std::make_shared<ToneQueue>();
  StartWriterThread([queue, w] { w->run(*queue); });
  return std::unique_ptr<PcSpeaker>(new PcSpeaker(queue, w));
}

PcSpeaker::PcSpeaker(std::shared_ptr<ToneQueue> queue, std::shared_ptr<Writer> writer)
    : QueuedSpeaker(std::move(queue)), writer_(std::move(writer)) {}

PcSpeaker::~PcSpeaker() {
  // The writer silences the speaker and lets it go as it ends.
  const bool ended = endWriter(kExitWaitUs);
  g_wakeFd.store(-1);
  if (!ended) {
    // Stuck in the device: nothing more can be told to it, and it is left behind.
    g_fd.store(-1);
    return;
  }
  ::close(writer_->wake[0]);
  ::close(writer_->wake[1]);
}

void PcSpeaker::poke() { writer_->poke(); }

const std::string& PcSpeaker::device() const { return writer_->device; }

void SilencePcSpeakerFromHandler() {
  int saved = errno;
  g_held.store(true);
  SilenceFromHandler();
  errno = saved;
}

void ResumePcSpeakerFromHandler() {
  int saved = errno;
  SilenceFromHandler();
  g_held.store(false);
  g_resync.store(true);
  int wake = g_wakeFd.load();
  if (wake >= 0) {
    char c = 'r';
    (void)!::write(wake, &c, 1);
  }
  errno = saved;
}

}  // namespace platform

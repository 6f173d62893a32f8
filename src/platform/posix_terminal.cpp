#include "platform/posix_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

constexpr int kIn = 0;
constexpr int kOut = 1;

constexpr char kEnterModes[] =
    "\x1b[?1049h"                        // alternate screen
    "\x1b[?25l"                          // cursor hidden
    "\x1b[?7l"                           // no autowrap: the last cell never scrolls
    "\x1b[?1000h\x1b[?1002h\x1b[?1006h"  // mouse presses, drags, SGR coordinates
    "\x1b[?1036h";                       // Alt sends ESC
constexpr char kLeaveModes[] =
    "\x1b[?1036l\x1b[?1006l\x1b[?1002l\x1b[?1000l"
    "\x1b[0m\x1b(B"
    "\x1b[?7h"
    "\x1b[?25h"
    "\x1b[?1049l";

// State the signal handlers need; written only before they can run.
termios g_saved{};
volatile sig_atomic_t g_haveSaved = 0;
volatile sig_atomic_t g_inRaw = 0;
volatile sig_atomic_t g_altScreen = 0;
termios g_raw{};
int g_wakePipe[2] = {-1, -1};

void WriteAll(const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(kOut, p, n);
    if (w > 0) {
      p += w;
      n -= size_t(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && errno == EAGAIN) {
      pollfd pfd{kOut, POLLOUT, 0};
      if (poll(&pfd, 1, 1000) <= 0) return;
    } else {
      return;
    }
  }
}

// Async-signal-safe: write(2) and tcsetattr(3) only.
void RestoreFromSignal() {
  if (!g_inRaw) {
    // A child has the terminal: only the alternate screen is still ours to give back.
    if (g_altScreen) {
      constexpr char kNormal[] = "\x1b[0m\x1b[?1049l";
      WriteAll(kNormal, sizeof kNormal - 1);
    }
    return;
  }
  int saved = errno;
  WriteAll(kLeaveModes, sizeof kLeaveModes - 1);
  if (g_haveSaved) tcsetattr(kIn, TCSANOW, &g_saved);
  errno = saved;
}

void OnTerminate(int sig) {
  RestoreFromSignal();
  g_inRaw = 0;
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnWake(int) {
  int saved = errno;
  if (g_wakePipe[1] >= 0) {
    char c = 'w';
    (void)!::write(g_wakePipe[1], &c, 1);
  }
  errno = saved;
}

void OnStop(int) {
  int saved = errno;
  bool wasRaw = g_inRaw;
  RestoreFromSignal();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  // Continued: take the terminal again and have the whole screen repainted.
  signal(SIGTSTP, OnStop);
  if (wasRaw) {
    tcsetattr(kIn, TCSANOW, &g_raw);
    WriteAll(kEnterModes, sizeof kEnterModes - 1);
  }
  OnWake(0);
  errno = saved;
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

}  // namespace

TerminalTraits DetectTraits(const char* term, const char* colorterm, const char* codeset) {
  TerminalTraits t;
  std::string termName = term ? term : "";
  std::string ct = colorterm ? colorterm : "";
  if (ct == "truecolor" || ct == "24bit") {
    t.colours = ColourMode::TrueColour;
  } else if (termName.find("256color") != std::string::npos) {
    t.colours = ColourMode::Xterm256;
  } else if (termName == "linux" || termName == "ansi" || termName == "cons25" ||
             termName.rfind("vt", 0) == 0) {
    t.colours = ColourMode::Ansi8;
  } else {
    t.colours = ColourMode::Ansi16;
  }
  std::string cs = codeset ? codeset : "";
  t.utf8 = cs == "UTF-8" || cs == "utf8" || cs == "UTF8";
  return t;
}

bool PosixTerminal::available() { return isatty(kIn) && isatty(kOut); }

PosixTerminal::PosixTerminal() {
  traits_ = DetectTraits(getenv("TERM"), getenv("COLORTERM"), nl_langinfo(CODESET));
  if (g_wakePipe[0] < 0 && pipe(g_wakePipe) == 0) {
    for (int fd : g_wakePipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
}

PosixTerminal::~PosixTerminal() {
  if (suspended_) resume();
  leave();
}

void PosixTerminal::enter() {
  if (entered_) return;
  if (tcgetattr(kIn, &g_saved) == 0) g_haveSaved = 1;
  g_raw = g_saved;
  g_raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  g_raw.c_oflag &= ~tcflag_t(OPOST);
  g_raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  g_raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  g_raw.c_cflag |= CS8;
  g_raw.c_cc[VMIN] = 1;
  g_raw.c_cc[VTIME] = 0;

  Install(SIGWINCH, OnWake, SA_RESTART);
  Install(SIGCONT, OnWake, SA_RESTART);
  Install(SIGTSTP, OnStop, SA_RESTART);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) Install(sig, OnTerminate, 0);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    Install(sig, OnTerminate, SA_RESETHAND);
  signal(SIGPIPE, SIG_IGN);

  tcsetattr(kIn, TCSAFLUSH, &g_raw);
  WriteAll(kEnterModes, sizeof kEnterModes - 1);
  g_inRaw = 1;
  g_altScreen = 1;
  entered_ = true;
}

void PosixTerminal::leave() {
  if (!entered_) return;
  g_inRaw = 0;
  g_altScreen = 0;
  WriteAll(kLeaveModes, sizeof kLeaveModes - 1);
  if (g_haveSaved) tcsetattr(kIn, TCSAFLUSH, &g_saved);
  entered_ = false;
}

// For a child process: cooked mode, no mouse, autowrap and the cursor back; the alternate
// screen stays, cleared, so that the child starts on a blank screen.
void PosixTerminal::suspend() {
  if (!entered_) return;
  g_inRaw = 0;
  constexpr char kHandOver[] =
      "\x1b[?1036l\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b(B\x1b[?7h\x1b[?25h";
  WriteAll(kHandOver, sizeof kHandOver - 1);
  if (g_haveSaved) tcsetattr(kIn, TCSAFLUSH, &g_saved);
  entered_ = false;
  suspended_ = true;
}

void PosixTerminal::resume() {
  if (!suspended_) return;
  suspended_ = false;
  tcsetattr(kIn, TCSAFLUSH, &g_raw);
  constexpr char kTakeBack[] = "\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?1036h";
  WriteAll(kTakeBack, sizeof kTakeBack - 1);
  g_inRaw = 1;
  entered_ = true;
}

TermSize PosixTerminal::size() {
  winsize ws{};
  if (ioctl(kOut, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
    return {ws.ws_col, ws.ws_row};
  return {80, 25};
}

WaitResult PosixTerminal::wait(bool wantInput, int64_t timeoutUs) {
  pollfd fds[2] = {{g_wakePipe[0], POLLIN, 0}, {kIn, POLLIN, 0}};
  int n = wantInput ? 2 : 1;
  timespec ts{};
  ts.tv_sec = time_t(timeoutUs / 1'000'000);
  ts.tv_nsec = long(timeoutUs % 1'000'000) * 1000;
  int r = ppoll(fds, nfds_t(n), timeoutUs < 0 ? nullptr : &ts, nullptr);
  if (r < 0) return errno == EINTR ? WaitResult::Resize : WaitResult::Hangup;
  if (r == 0) return WaitResult::Timeout;
  if (fds[0].revents & POLLIN) {
    char drain[64];
    while (::read(g_wakePipe[0], drain, sizeof drain) > 0) {
    }
    return WaitResult::Resize;
  }
  if (fds[1].revents & POLLNVAL) return WaitResult::Hangup;
  return WaitResult::Input;
}

ssize_t PosixTerminal::read(char* buf, size_t len) {
  pollfd pfd{kIn, POLLIN, 0};
  int r = poll(&pfd, 1, 0);
  if (r == 0) return 0;
  if (r < 0) return errno == EINTR ? 0 : -1;
  if (pfd.revents & POLLNVAL) return -1;
  ssize_t got = ::read(kIn, buf, len);
  if (got > 0) return got;
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  return -1;
}

void PosixTerminal::write(std::string_view bytes) { WriteAll(bytes.data(), bytes.size()); }

}  // namespace platform

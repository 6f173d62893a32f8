#include "platform/posix_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <system_error>

#include "platform/child_process.h"
#include "platform/clock.h"
#include "platform/pc_speaker.h"
#include "platform/terminal_modes.h"

namespace platform {
namespace {

constexpr int kIn = 0;
constexpr int kOut = 1;

constexpr char kAltScreenOn[] = "\x1b[?1049h";
constexpr char kAltScreenOff[] = "\x1b[?1049l";
// Whatever a child left that changes where output lands: a soft reset, then by hand what a
// terminal without one needs (scroll region, origin, insert, character sets, keypad).
constexpr char kSoftReset[] = "\x1b[!p\x1b[r\x1b[?6l\x1b[4l\x1b(B\x0f\x1b>\x1b[0m";
// A cursor position report: its answer comes once the terminal has read all that came before.
constexpr char kStatusQuery[] = "\x1b[6n";
// How long the terminal is given to answer: the start's questions, and the status query that
// tells that the output of a hand-over has arrived.
constexpr int kQueryWaitMs = 500;
constexpr int kDeliveryWaitMs = 1500;
// A signal handler's writes give up after this, so that a terminal that has stopped reading
// cannot hold the signal up.
constexpr int kHandlerWriteMs = 400;

// State the signal handlers need; written only before they can run, or with them blocked.
termios g_saved{};
volatile sig_atomic_t g_haveSaved = 0;
// Our private modes are on the terminal.
volatile sig_atomic_t g_modesOurs = 0;
// The terminal's line discipline has our raw modes (also for a while after the private modes
// were given back, so that a signal key cannot throw away the output still on its way).
volatile sig_atomic_t g_rawLine = 0;
volatile sig_atomic_t g_altScreen = 0;
// The last stop gave the user the normal screen (a SIGSTOP, which no handler sees, does not).
volatile sig_atomic_t g_altLeftByStop = 0;
termios g_raw{};
int g_wakePipe[2] = {-1, -1};
// The terminal opened again, non-blocking, for the handlers alone: the file description of
// standard output is shared with the shell, whose modes are not ours to change.
int g_handlerOut = -1;
// The sequences, made at the start: a handler can only write what is ready.
char g_giveBack[1024];
size_t g_giveBackLen = 0;
char g_take[128];
size_t g_takeLen = 0;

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

template <size_t N>
void WriteText(const char (&text)[N]) {
  WriteAll(text, N - 1);
}

// Async-signal-safe, and never blocks for long: what the terminal has not taken within the
// time is dropped.
void WriteFromHandler(const char* p, size_t n) {
  if (g_handlerOut < 0) {
    WriteAll(p, n);
    return;
  }
  int64_t deadline = MonotonicUs() + kHandlerWriteMs * 1000;
  while (n > 0) {
    ssize_t w = ::write(g_handlerOut, p, n);
    if (w > 0) {
      p += w;
      n -= size_t(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN) return;
    int64_t left = deadline - MonotonicUs();
    if (left <= 0) return;
    pollfd pfd{g_handlerOut, POLLOUT, 0};
    if (poll(&pfd, 1, int(left / 1000) + 1) <= 0) return;
  }
}

template <size_t N>
void HandlerText(const char (&text)[N]) {
  WriteFromHandler(text, N - 1);
}

// Async-signal-safe. A signal may cut in; a failure is the terminal gone, and nothing more can
// be done about its modes then.
bool SetModes(const termios& t, int when) {
  int r;
  do {
    r = tcsetattr(kIn, when, &t);
  } while (r < 0 && errno == EINTR);
  return r == 0;
}

// Async-signal-safe: write(2) and tcsetattr(3) only.
void GiveBack() {
  int saved = errno;
  if (g_modesOurs) WriteFromHandler(g_giveBack, g_giveBackLen);
  if (g_rawLine && g_haveSaved) SetModes(g_saved, TCSANOW);
  // While a child has the terminal only the alternate screen is still ours to give back.
  if (g_altScreen) {
    HandlerText("\x1b[0m");
    HandlerText(kAltScreenOff);
  }
  errno = saved;
}

// The user's modes were saved once, at the start: saved again now, the terminal would hold
// ours (a continue) or a child's leftovers (after the shell), and those would come back at the
// end.
void TakeModesFromHandler() {
  SetModes(g_raw, TCSANOW);
  HandlerText(kAltScreenOn);
  WriteFromHandler(g_take, g_takeLen);
}

void Wake() {
  if (g_wakePipe[1] >= 0) {
    char c = 'w';
    (void)!::write(g_wakePipe[1], &c, 1);
  }
}

void OnTerminate(int sig) {
  // The PC speaker holds its tone past the program's end: silenced first.
  SilencePcSpeakerFromHandler();
  GiveBack();
  g_modesOurs = 0;
  g_rawLine = 0;
  g_altScreen = 0;
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnResize(int) {
  int saved = errno;
  Wake();
  errno = saved;
}

// Stopped from outside (kill -TSTP, a job-control shell): the terminal goes back to the user
// once, and the process really stops. The SIGCONT that wakes it takes the terminal again.
void OnStop(int) {
  int saved = errno;
  // Silent while stopped; the continue has the tone of the moment set again.
  SilencePcSpeakerFromHandler();
  bool wasOurs = g_modesOurs, wasRaw = g_rawLine, wasAlt = g_altScreen;
  GiveBack();
  g_modesOurs = 0;
  g_rawLine = 0;
  g_altScreen = 0;
  // The kernel does not stop an orphaned process group (ours, when we lead our session, as
  // under tmux or screen) for SIGTSTP: there SIGSTOP does it.
  if (getpgrp() == getsid(0)) {
    raise(SIGSTOP);
  } else {
    signal(SIGTSTP, SIG_DFL);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    // The signal is blocked inside its own handler: unblocked, it stops us here.
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);
    sigprocmask(SIG_BLOCK, &tstp, nullptr);
  }
  g_modesOurs = wasOurs;
  g_rawLine = wasRaw;
  g_altScreen = wasAlt;
  g_altLeftByStop = wasAlt;
  // SIGCONT is held until this handler returns. Where none came (the stop was refused), the
  // terminal is taken back here.
  sigset_t pending;
  if (sigpending(&pending) == 0 && !sigismember(&pending, SIGCONT)) {
    ResumePcSpeakerFromHandler();
    if (wasOurs)
      TakeModesFromHandler();
    else if (wasRaw)
      SetModes(g_raw, TCSANOW);
    if (wasAlt) Wake();
  }
  struct sigaction sa {};
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  sigaddset(&sa.sa_mask, SIGCONT);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &sa, nullptr);
  errno = saved;
}

// Continued, perhaps after a SIGSTOP that no handler saw, while the shell had the terminal
// in its own modes: ours again, and a repaint. While the shell's child runs the terminal is the
// child's: a job-control shell gave it to our group on the continue, so it goes back to the
// child's group (which may have been stopped for reading meanwhile), and the child goes on in
// the alternate screen it had, if the stop left it.
void OnContinue(int) {
  int saved = errno;
  // A SIGSTOP, which no handler sees, left the PC speaker sounding the tone of its moment.
  ResumePcSpeakerFromHandler();
  if (g_modesOurs)
    TakeModesFromHandler();
  else if (g_rawLine)
    SetModes(g_raw, TCSANOW);
  pid_t child = RunningChild();
  if (!g_modesOurs && g_altScreen && child > 0) {
    if (g_altLeftByStop) HandlerText(kAltScreenOn);
    pid_t group = getpgid(child);
    if (group > 0 && group != getpgrp() && tcgetpgrp(kIn) == getpgrp()) {
      sigset_t ttou, old;
      sigemptyset(&ttou);
      sigaddset(&ttou, SIGTTOU);
      sigprocmask(SIG_BLOCK, &ttou, &old);
      tcsetpgrp(kIn, group);
      sigprocmask(SIG_SETMASK, &old, nullptr);
      kill(-group, SIGCONT);
    }
  }
  g_altLeftByStop = 0;
  if (g_altScreen) Wake();
  errno = saved;
}

// Copies a sequence made at the start where the handlers can reach it.
void Keep(const std::string& text, char* into, size_t room, size_t& len) {
  len = text.size() < room ? text.size() : room;
  std::memcpy(into, text.data(), len);
}

// Reads the terminal's input for up to ms milliseconds, or until done says enough; false when
// the terminal went away.
bool ReadFor(int ms, const std::function<bool(std::string_view)>& take) {
  int64_t deadline = MonotonicUs() + int64_t(ms) * 1000;
  for (;;) {
    int64_t left = deadline - MonotonicUs();
    if (left <= 0) return true;
    pollfd pfd{kIn, POLLIN, 0};
    int r = poll(&pfd, 1, int(left / 1000) + 1);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return r == 0;
    if (pfd.revents & (POLLERR | POLLNVAL)) return false;
    char buf[512];
    ssize_t got = ::read(kIn, buf, sizeof buf);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return false;
    if (take(std::string_view(buf, size_t(got)))) return true;
  }
}

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// The handlers found when the terminal was entered, by signal, to be put back at the end.
constexpr int kHandled[] = {SIGWINCH, SIGCONT, SIGTSTP, SIGTERM, SIGHUP,  SIGINT, SIGQUIT,
                            SIGSEGV,  SIGBUS,  SIGFPE,  SIGILL,  SIGABRT, SIGPIPE};
struct sigaction g_found[NSIG];

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  // The stop and continue handlers change the same modes: never one inside the other.
  sigaddset(&sa.sa_mask, SIGCONT);
  sigaddset(&sa.sa_mask, SIGTSTP);
  sa.sa_flags = flags;
  if (sigaction(sig, &sa, nullptr) < 0) Fail("cannot handle a signal");
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

TerminalTraits DetectTraits(const EnvLookup& env, const char* codeset) {
  auto get = [&](const char* name) {
    const char* v = env(name);
    return std::string(v ? v : "");
  };
  TerminalTraits t;
  std::string term = get("TERM"), ct = get("COLORTERM");
  // Inside GNU screen only screen's own TERM tells what it passes on: the outer terminal's
  // variables leak in (screen folds 256 colours into 8 for a TERM=screen window).
  bool screen = !get("STY").empty() && !StartsWith(term, "tmux");
  bool tmux = !get("TMUX").empty() && !screen;
  if (screen) ct.clear();
  // Terminals that show true colour and say so only by a variable or TERM of their own.
  bool trueColourHost =
      !screen &&
      (!get("KONSOLE_VERSION").empty() || !get("KITTY_WINDOW_ID").empty() ||
       std::atoi(get("VTE_VERSION").c_str()) >= 3600 || !get("MLTERM").empty() ||
       StartsWith(term, "mlterm") || StartsWith(term, "alacritty") || StartsWith(term, "foot") ||
       get("TERM_PROGRAM") == "WezTerm" || get("TERM_PROGRAM") == "iTerm.app");
  bool xterm256Host = !screen && (!get("XTERM_VERSION").empty() || tmux);
  if (term == "linux" || term == "ansi" || term == "cons25" || StartsWith(term, "vt")) {
    // The Linux console's own palette is the PC's.
    t.colours = ColourMode::Ansi8;
  } else if (ct == "truecolor" || ct == "24bit" || term.find("direct") != std::string::npos ||
             trueColourHost) {
    t.colours = ColourMode::TrueColour;
  } else if (term.find("256color") != std::string::npos || xterm256Host) {
    t.colours = ColourMode::Xterm256;
  } else {
    t.colours = ColourMode::Ansi16;
  }
  // Terminals known to erase in the current background colour; tmux does so whatever TERM says,
  // but a TMUX that leaked into GNU screen (STY) does not make screen tmux.
  t.bce = tmux;
  for (const char* family : {"xterm", "rxvt", "linux", "vte", "gnome", "konsole", "alacritty",
                             "kitty", "foot", "putty", "tmux", "wezterm", "st-", "iterm", "mlterm"})
    if (StartsWith(term, family)) t.bce = true;
  // GNU screen holds a lone Esc, for as long as no other key follows, while the program has
  // mouse reporting on: there the mouse is left off unless asked for.
  std::string mouse = get("WARBALON_MOUSE");
  t.mouse = mouse == "on" || (mouse != "off" && !screen);
  std::string cs = codeset ? codeset : "";
  t.utf8 = cs == "UTF-8" || cs == "utf8" || cs == "UTF8";
  return t;
}

const char* PosixTerminal::unusable() {
  if (!isatty(kIn) || !isatty(kOut)) return "needs a terminal on standard input and output";
  const char* term = getenv("TERM");
  if (!term || !*term || std::strcmp(term, "dumb") == 0)
    return "needs a terminal that can place the cursor and show colours (TERM is unset or dumb)";
  return nullptr;
}

PosixTerminal::PosixTerminal() {
  traits_ = DetectTraits([](const char* name) { return getenv(name); }, nl_langinfo(CODESET));
  // Resizes and continues reach the wait through this pipe: without it they could not.
  if (g_wakePipe[0] >= 0) return;
  if (pipe2(g_wakePipe, O_NONBLOCK | O_CLOEXEC) < 0) {
    g_wakePipe[0] = g_wakePipe[1] = -1;
    Fail("cannot make the terminal's wake-up pipe");
  }
}

PosixTerminal::~PosixTerminal() {
  if (suspended_) resume();
  leave();
  settle();
  if (handlersInstalled_)
    for (int sig : kHandled) sigaction(sig, &g_found[sig], nullptr);
  if (g_handlerOut >= 0) {
    close(g_handlerOut);
    g_handlerOut = -1;
  }
}

void PosixTerminal::enter() {
  if (entered_) return;
  termios found{};
  if (tcgetattr(kIn, &found) < 0) Fail("cannot read the terminal's modes");
  g_saved = found;
  g_haveSaved = 1;
  g_raw = g_saved;
  g_raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  g_raw.c_oflag &= ~tcflag_t(OPOST);
  g_raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  g_raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  g_raw.c_cflag |= CS8;
  g_raw.c_cc[VMIN] = 1;
  g_raw.c_cc[VTIME] = 0;

  if (g_handlerOut < 0) {
    const char* name = ttyname(kOut);
    if (name) g_handlerOut = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  if (!handlersInstalled_) {
    for (int sig : kHandled) sigaction(sig, nullptr, &g_found[sig]);
    handlersInstalled_ = true;
  }
  // The sequences exist before any handler that writes them can run.
  Keep(GiveBackModes(UserModes{}), g_giveBack, sizeof g_giveBack, g_giveBackLen);
  Keep(TakeModes(traits_.mouse), g_take, sizeof g_take, g_takeLen);
  Install(SIGWINCH, OnResize, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  Install(SIGTSTP, OnStop, SA_RESTART);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) Install(sig, OnTerminate, 0);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    Install(sig, OnTerminate, SA_RESETHAND);
  Install(SIGPIPE, SIG_IGN, 0);

  g_rawLine = 1;  // before the change, so that a handler in between undoes it
  if (!SetModes(g_raw, TCSAFLUSH)) {
    g_rawLine = 0;
    Fail("cannot set the terminal's modes");
  }
  askModes();
  std::string save = SaveModes();
  WriteAll(save.data(), save.size());
  WriteText(kAltScreenOn);
  WriteAll(g_take, g_takeLen);
  g_modesOurs = 1;
  g_altScreen = 1;
  entered_ = true;
}

// What the terminal says of the user's modes, asked before any is changed; keys typed
// meanwhile are kept for the program.
void PosixTerminal::askModes() {
  // The Linux console knows no DECRQM and would print the questions' last letters.
  const char* term = getenv("TERM");
  if (term && std::strncmp(term, "linux", 5) == 0) return;
  std::string queries = ModeQueries();
  WriteAll(queries.data(), queries.size());
  ModeReplies replies;
  ReadFor(kQueryWaitMs, [&](std::string_view bytes) {
    replies.feed(bytes, pending_);
    return replies.done();
  });
  replies.finish(pending_);
  sigset_t block, old;
  sigemptyset(&block);
  for (int sig : kHandled) sigaddset(&block, sig);
  sigprocmask(SIG_BLOCK, &block, &old);
  Keep(GiveBackModes(replies.modes()), g_giveBack, sizeof g_giveBack, g_giveBackLen);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Ctrl-C, Ctrl-\ and Ctrl-Z are the child's while it has the terminal, and never ours while
// the terminal has the user's modes: ignored before those are set, heeded again only after raw
// mode is back. A Ctrl-Z would otherwise stop a program that nothing continues (under tmux, or
// a shell without job control).
void PosixTerminal::ignoreKeyboardSignals(bool ignore) {
  if (ignore) {
    struct sigaction sa {};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    keptKeyboardSignals_ = sigaction(SIGINT, &sa, &keptInt_) == 0 &&
                           sigaction(SIGQUIT, &sa, &keptQuit_) == 0 &&
                           sigaction(SIGTSTP, &sa, &keptTstp_) == 0;
  } else if (keptKeyboardSignals_) {
    sigaction(SIGINT, &keptInt_, nullptr);
    sigaction(SIGQUIT, &keptQuit_, nullptr);
    sigaction(SIGTSTP, &keptTstp_, nullptr);
    keptKeyboardSignals_ = false;
  }
}

// The line stays raw until settle(): what follows (the farewell) reaches the terminal before
// a signal key can throw it away. Ctrl-C, Ctrl-\ and Ctrl-Z no longer end or stop the
// program: it is ending.
void PosixTerminal::leave() {
  if (!entered_) return;
  ignoreKeyboardSignals(true);  // until the handlers found at the start are put back
  g_modesOurs = 0;
  g_altScreen = 0;
  WriteAll(g_giveBack, g_giveBackLen);
  WriteText(kAltScreenOff);
  entered_ = false;
  unsettled_ = true;
}

// For a child process: the user's own modes; the alternate screen stays, so that the child
// starts on the blank screen it is given.
void PosixTerminal::suspend() {
  if (!entered_) return;
  ignoreKeyboardSignals(true);
  g_modesOurs = 0;
  WriteAll(g_giveBack, g_giveBackLen);
  entered_ = false;
  suspended_ = true;
  unsettled_ = true;
}

// Once the terminal has answered a status query, everything written before it has arrived and
// no signal key can throw it away: the user's own line modes then. A terminal that does not
// answer gets them after a while all the same.
void PosixTerminal::settle() {
  if (!unsettled_) return;
  unsettled_ = false;
  WriteText(kStatusQuery);
  std::string seen;
  ReadFor(kDeliveryWaitMs, [&](std::string_view bytes) {
    seen.append(bytes);
    // ESC [ row ; col R
    for (size_t at = seen.find("\x1b["); at != std::string::npos; at = seen.find("\x1b[", at + 1)) {
      size_t i = at + 2;
      while (i < seen.size() && ((seen[i] >= '0' && seen[i] <= '9') || seen[i] == ';')) ++i;
      if (i < seen.size() && seen[i] == 'R') return true;
    }
    return false;
  });
  // In this order, so that a handler in between puts the user's modes back all the same.
  if (g_haveSaved) SetModes(g_saved, TCSAFLUSH);
  g_rawLine = 0;
}

// Whatever the child did to the modes is not saved: the user's from the start come back at
// the end. The alternate screen is entered again, for a child may have left it.
void PosixTerminal::resume() {
  if (!suspended_) return;
  suspended_ = false;
  unsettled_ = false;
  g_rawLine = 1;
  SetModes(g_raw, TCSAFLUSH);
  WriteText(kAltScreenOn);
  WriteText(kSoftReset);
  WriteAll(g_take, g_takeLen);
  g_modesOurs = 1;
  g_altScreen = 1;
  entered_ = true;
  ignoreKeyboardSignals(false);
}

TermSize PosixTerminal::size() {
  winsize ws{};
  if (ioctl(kOut, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
    return {ws.ws_col, ws.ws_row};
  return {80, 25};
}

WaitResult PosixTerminal::wait(bool wantInput, int64_t timeoutUs) {
  if (wantInput && !pending_.empty()) return WaitResult::Input;
  // The terminal is watched even when no input is wanted: a hangup ends a timed wait too.
  pollfd fds[2] = {{g_wakePipe[0], POLLIN, 0}, {kIn, short(wantInput ? POLLIN : 0), 0}};
  int64_t deadline = timeoutUs < 0 ? -1 : MonotonicUs() + timeoutUs;
  int r;
  // A signal's own wake-up byte tells whether it matters: one event for it, not two.
  do {
    timespec ts{};
    if (deadline >= 0) {
      int64_t left = deadline - MonotonicUs();
      if (left < 0) left = 0;
      ts.tv_sec = time_t(left / 1'000'000);
      ts.tv_nsec = long(left % 1'000'000) * 1000;
    }
    r = ppoll(fds, 2, deadline < 0 ? nullptr : &ts, nullptr);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return WaitResult::Hangup;
  if (r == 0) return WaitResult::Timeout;
  if (fds[0].revents & POLLIN) {
    char drain[64];
    while (::read(g_wakePipe[0], drain, sizeof drain) > 0) {
    }
    return WaitResult::Resize;
  }
  if (fds[1].revents & POLLNVAL) return WaitResult::Hangup;
  if (!wantInput && (fds[1].revents & (POLLHUP | POLLERR))) return WaitResult::Hangup;
  return WaitResult::Input;
}

ssize_t PosixTerminal::read(char* buf, size_t len) {
  if (!pending_.empty()) {
    size_t n = pending_.size() < len ? pending_.size() : len;
    pending_.copy(buf, n);
    pending_.erase(0, n);
    return ssize_t(n);
  }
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

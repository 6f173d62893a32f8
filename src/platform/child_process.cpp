#include "platform/child_process.h"

#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace platform {
namespace {

volatile sig_atomic_t g_child = 0;
struct sigaction g_before[NSIG];
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP};

// Async-signal-safe. A hangup is what an interactive shell leaves on (it ignores SIGTERM);
// one that does not leave within a second is killed.
void EndChild() {
  pid_t pid = g_child;
  if (pid <= 0) return;
  for (pid_t to : {pid, pid_t(-pid)}) {  // the shell may have made itself a process group
    kill(to, SIGHUP);
    kill(to, SIGCONT);
  }
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    timespec ts{0, 10'000'000};
    nanosleep(&ts, nullptr);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Ends the child, then does what was done for the signal before (the terminal's own restore).
void OnEnding(int sig) {
  EndChild();
  g_child = 0;
  const struct sigaction& before = g_before[sig];
  if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL &&
      before.sa_handler != SIG_IGN) {
    before.sa_handler(sig);
    return;
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

int RunningChild() { return g_child; }

std::string UserShell(const char* shellVariable) {
  if (shellVariable && shellVariable[0] == '/') return shellVariable;
  const passwd* pw = getpwuid(getuid());
  if (pw && pw->pw_shell && pw->pw_shell[0]) return pw->pw_shell;
  return "/bin/sh";
}

std::string PosixChildProcess::interpreter() const { return UserShell(getenv("SHELL")); }

int DosErrorFor(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return 2;
    case EACCES:
    case EPERM:
      return 5;
    case ENOMEM:
    case E2BIG:
      return 8;
    case ENOEXEC:
      return 11;
    default:
      return 31;
  }
}

int PosixChildProcess::run(const std::string& path) {
  // While the child runs, Ctrl-C and Ctrl-\ are its business, not ours (as system() does).
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  // Descriptors this process holds (the sound device, a library's files) are not the child's.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addclosefrom_np(&files, 3);

  struct sigaction ending {};
  ending.sa_handler = OnEnding;
  sigemptyset(&ending.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&ending.sa_mask, sig);
  sigset_t block = ending.sa_mask, old;
  // Until the child's number is known, an ending signal waits.
  sigprocmask(SIG_BLOCK, &block, &old);
  for (int sig : kEndingSignals) sigaction(sig, &ending, &g_before[sig]);

  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid;
  int err = posix_spawn(&pid, path.c_str(), &files, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  int code = 0;
  if (err != 0) {
    code = DosErrorFor(err);
  } else {
    g_child = pid;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    int status;
    for (;;) {
      pid_t r = waitpid(pid, &status, WUNTRACED);
      if (r < 0 && errno == EINTR) continue;
      // A Ctrl-Z under a shell without job control stops it with us, its parent, waiting:
      // nothing else would ever continue it. Its own children stopped with it.
      if (r == pid && WIFSTOPPED(status)) {
        if (WSTOPSIG(status) == SIGTSTP) {
          pid_t group = getpgid(pid);
          kill(group > 0 ? -group : pid, SIGCONT);
        }
        continue;
      }
      break;
    }
    sigprocmask(SIG_BLOCK, &block, nullptr);
    g_child = 0;
  }
  for (int sig : kEndingSignals) sigaction(sig, &g_before[sig], nullptr);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  // An interactive shell may have taken the terminal for a process group of its own.
  struct sigaction oldTtou {};
  sigaction(SIGTTOU, &ignore, &oldTtou);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  sigaction(SIGTTOU, &oldTtou, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return code;
}

}  // namespace platform

#include "platform/child_process.h"

#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform {

std::string LoginShell() {
  const passwd* pw = getpwuid(getuid());
  if (pw && pw->pw_shell && pw->pw_shell[0]) return pw->pw_shell;
  return "/bin/sh";
}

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

  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid;
  int err = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  int code = 0;
  if (err != 0) {
    code = DosErrorFor(err);
  } else {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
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

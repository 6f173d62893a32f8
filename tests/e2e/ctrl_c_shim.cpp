// Loaded into the program by a test (LD_PRELOAD): a signal key typed the moment the terminal
// gets modes in which it is one, the worst moment a person could type it. As for a typed key,
// the terminal's queues are flushed first (unless NOFLSH), output not yet read included.
// WARBALON_SHIM_SIGNAL names the signal by number; Ctrl-C's SIGINT by default.
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

extern "C" int tcsetattr(int fd, int action, const struct termios* t) {
  using Real = int (*)(int, int, const struct termios*);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "tcsetattr"));
  int r = real(fd, action, t);
  if (r == 0 && (t->c_lflag & ISIG)) {
    const char* name = getenv("WARBALON_SHIM_SIGNAL");
    if (!(t->c_lflag & NOFLSH)) tcflush(fd, TCIOFLUSH);
    kill(getpid(), name ? atoi(name) : SIGINT);
  }
  return r;
}

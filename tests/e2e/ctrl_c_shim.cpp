// Loaded into the program by a test (LD_PRELOAD): a Ctrl-C that arrives the moment the
// terminal gets modes in which it is a signal, the worst moment a person could type one.
#include <dlfcn.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

extern "C" int tcsetattr(int fd, int action, const struct termios* t) {
  using Real = int (*)(int, int, const struct termios*);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "tcsetattr"));
  int r = real(fd, action, t);
  if (r == 0 && (t->c_lflag & ISIG)) kill(getpid(), SIGINT);
  return r;
}

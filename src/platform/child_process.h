// Starting the user's command interpreter and waiting for it to end.
#pragma once

#include <string>

namespace platform {

class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  // Starts the program with no arguments in the current directory and waits until it ends.
  // It gets standard input, output and error and no other descriptor; should this process be
  // ended by a signal meanwhile, the child is ended too, and reaped.
  // Returns 0 when it ran, else why it could not start, as a DOS error code: 2 not found,
  // 5 access denied, 8 not enough memory, 11 invalid format, 31 anything else.
  virtual int run(const std::string& path) = 0;
  // The command interpreter the user works in.
  virtual std::string interpreter() const = 0;
};

class PosixChildProcess : public ChildProcess {
 public:
  int run(const std::string& path) override;
  std::string interpreter() const override;
};

// On Windows: the program through CreateProcess, in a job that ends with this process.
class WindowsChildProcess : public ChildProcess {
 public:
  int run(const std::string& path) override;
  // %COMSPEC%, else cmd.exe.
  std::string interpreter() const override;
};

// The DOS error code for a Windows error of a failed start.
int DosErrorForWindows(unsigned long error);

// The child that run() waits for, or 0; safe to call from a signal handler.
int RunningChild();

// The shell the user chose: $SHELL when it names an absolute path, else the login shell from
// the user database, else /bin/sh.
std::string UserShell(const char* shellVariable);
// The DOS error code for an errno of a failed start.
int DosErrorFor(int err);

}  // namespace platform

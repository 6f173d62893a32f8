// Starting the user's command interpreter and waiting for it to end.
#pragma once

#include <functional>
#include <string>

namespace platform {

class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  // Starts the program with no arguments in the current directory and waits until it ends.
  // Returns 0 when it ran, else why it could not start, as a DOS error code: 2 not found,
  // 5 access denied, 8 not enough memory, 11 invalid format, 31 anything else.
  virtual int run(const std::string& path) = 0;
};

class PosixChildProcess : public ChildProcess {
 public:
  int run(const std::string& path) override;
};

// For tests: records what it was asked to run and answers with a code.
class FakeChildProcess : public ChildProcess {
 public:
  int run(const std::string& path) override {
    ran = path;
    if (during) during();
    return code;
  }
  std::string ran;
  int code = 0;
  std::function<void()> during;
};

// The user's login shell from the user database, or /bin/sh when none is set.
std::string LoginShell();
// The DOS error code for an errno of a failed start.
int DosErrorFor(int err);

}  // namespace platform

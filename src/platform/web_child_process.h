// The child process in a web page: there is no command interpreter to start, and it says so
// as a missing file does (DOS error 2).
#pragma once

#include "platform/child_process.h"

namespace platform {

class WebChildProcess : public ChildProcess {
 public:
  int run(const std::string&) override { return 2; }
  std::string interpreter() const override { return "COMMAND.COM"; }
};

}  // namespace platform

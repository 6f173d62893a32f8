// A child process for tests: records what it was asked to run and answers with a code.
#pragma once

#include <functional>
#include <string>

#include "platform/child_process.h"

namespace platform {

class FakeChildProcess : public ChildProcess {
 public:
  int run(const std::string& path) override {
    ran = path;
    if (during) during();
    return code;
  }
  std::string interpreter() const override { return shell; }
  std::string shell = "/bin/sh";
  std::string ran;
  int code = 0;
  std::function<void()> during;
};

}  // namespace platform

// The fatal error stop: a failed file operation ends the program with "Runtime error N",
// printed once the terminal is the user's again, and N as the exit code.
#pragma once

#include <string>

namespace ui {

struct FatalError {
  int code;
  std::string where;
};

}  // namespace ui

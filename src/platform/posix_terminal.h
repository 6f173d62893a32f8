// The real terminal on standard input and output, over termios.
#pragma once

#include <termios.h>

#include "platform/terminal.h"

namespace platform {

class PosixTerminal : public Terminal {
 public:
  PosixTerminal();
  ~PosixTerminal() override;

  // True when standard input and output are both a terminal.
  static bool available();

  void enter() override;
  void leave() override;
  void suspend() override;
  void resume() override;
  TerminalTraits traits() const override { return traits_; }
  TermSize size() override;
  WaitResult wait(bool wantInput, int64_t timeoutUs) override;
  ssize_t read(char* buf, size_t len) override;
  void write(std::string_view bytes) override;

 private:
  TerminalTraits traits_;
  bool entered_ = false;
  bool suspended_ = false;
};

// Decided from the values of TERM, COLORTERM and the locale's character set.
TerminalTraits DetectTraits(const char* term, const char* colorterm, const char* codeset);

}  // namespace platform

// The real terminal on standard input and output, over termios.
#pragma once

#include <signal.h>
#include <termios.h>

#include <functional>
#include <string>

#include "platform/terminal.h"

namespace platform {

class PosixTerminal : public Terminal {
 public:
  // Throws std::system_error when the wake-up pipe cannot be made.
  PosixTerminal();
  // Gives the terminal back and puts back the signal handlers found at enter().
  ~PosixTerminal() override;

  // Why this program cannot run here (no terminal on standard input and output, or one that
  // cannot place the cursor), or nullptr when it can.
  static const char* unusable();

  // Throws std::system_error, with the terminal as it was, when its modes cannot be read or set.
  void enter() override;
  void leave() override;
  void suspend() override;
  void resume() override;
  void settle() override;
  TerminalTraits traits() const override { return traits_; }
  TermSize size() override;
  WaitResult wait(bool wantInput, int64_t timeoutUs) override;
  ssize_t read(char* buf, size_t len) override;
  void write(std::string_view bytes) override;

 private:
  void ignoreKeyboardSignals(bool ignore);
  void askModes();

  TerminalTraits traits_;
  struct sigaction keptInt_ {
  }, keptQuit_{}, keptTstp_{};
  // Keys that came while the terminal was answering questions, for the program.
  std::string pending_;
  // Given back, but the line still raw until settle().
  bool unsettled_ = false;
  bool keptKeyboardSignals_ = false;
  bool handlersInstalled_ = false;
  bool entered_ = false;
  bool suspended_ = false;
};

// Decided from the environment (TERM, COLORTERM and what terminals set to make themselves
// known) and the locale's character set.
using EnvLookup = std::function<const char*(const char*)>;
TerminalTraits DetectTraits(const EnvLookup& env, const char* codeset);

}  // namespace platform

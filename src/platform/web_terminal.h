// The terminal in a web page: an xterm.js terminal that the page hands over. Output goes to it
// as bytes; keys and mouse reports come from it into a queue that the blocking wait awaits
// (the page's event loop runs meanwhile). The size is the PC's 80 x 25.
#pragma once

#include "platform/terminal.h"

namespace platform {

class WebTerminal : public Terminal {
 public:
  void enter() override;
  void leave() override;
  void suspend() override {}
  void resume() override {}
  TerminalTraits traits() const override { return {ColourMode::TrueColour, true, true}; }
  TermSize size() override { return {80, 25}; }
  WaitResult wait(bool wantInput, int64_t timeoutUs) override;
  ssize_t read(char* buf, size_t len) override;
  void write(std::string_view bytes) override;

 private:
  bool entered_ = false;
};

}  // namespace platform

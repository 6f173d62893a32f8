// The terminal in a web page: the page draws the PC text screen itself on a canvas, so it is
// given the cells as video memory rather than terminal bytes. Keys and mouse reports come from
// the page as the bytes a terminal would send, into a queue that the blocking wait awaits (the
// page's event loop runs meanwhile). The size is the PC's 80 x 25.
#pragma once

#include "platform/terminal.h"

namespace platform {

class WebTerminal : public Terminal, public CellDisplay {
 public:
  void enter() override {}
  void leave() override {}
  void suspend() override {}
  void resume() override {}
  TerminalTraits traits() const override { return {ColourMode::TrueColour, true, true}; }
  TermSize size() override { return {80, 25}; }
  WaitResult wait(bool wantInput, int64_t timeoutUs) override;
  ssize_t read(char* buf, size_t len) override;
  // Nothing is written as bytes: the page shows cells.
  void write(std::string_view) override {}
  CellDisplay* cellDisplay() override { return this; }
  void show(const uint8_t* cells, int cols, int rows, int cursorCol, int cursorRow,
            bool visible) override;
  void announce(std::string_view words) override;
  void setBusy(bool busy) override;
  void setHint(std::string_view words) override;
};

}  // namespace platform

// A view in a window of its own: the modal runner offers the window's frame every event first.
#pragma once

#include "screen/console.h"
#include "tui/modal.h"
#include "tui/window.h"

namespace tui {

class WindowView : public View {
 public:
  Window& window() { return window_; }
  const Window& window() const { return window_; }
  screen::Console& console() { return console_; }

 protected:
  explicit WindowView(screen::Console& console) : console_(console), window_(console) {}
  Window* frame() override { return &window_; }
  // Runs this view until it is done.
  uint16_t runModal() { return RunModal(console_, *this); }

  screen::Console& console_;
  Window window_;
};

}  // namespace tui

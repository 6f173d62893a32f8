// The one modal loop. A view (a menu, a list, a form, a box, a window's move mode) says only
// what it makes of an event; the runner reads the events, offers each to the view's window
// frame first (close icon, moving, resizing, zooming), then to the view, and returns the
// view's result. Resizes of the terminal and hangups are the console's, handled there once.
#pragma once

#include <cstdint>

#include "screen/keys.h"

namespace screen {
class Console;
}

namespace tui {

class Window;

// What a view made of an event: it carries on, or it is done, with the result the runner
// returns.
struct Verdict {
  bool isDone = false;
  uint16_t result = 0;

  static Verdict carryOn() { return {false, 0}; }
  static Verdict done(uint16_t result) { return {true, result}; }
  bool operator==(const Verdict&) const = default;
};

// A screen cell (1-based); column 0 for none.
struct Spot {
  int col = 0, row = 0;
  bool operator==(const Spot&) const = default;
};

class View {
 public:
  virtual ~View() = default;
  // The window whose frame sees every event first; none for a view that is itself a mode of
  // a window.
  virtual Window* frame() { return nullptr; }
  virtual Verdict onEvent(const screen::Event& ev) = 0;
  // The frame's close icon was clicked (the window is closed by then).
  virtual Verdict onClosed() { return Verdict::done(screen::kWindowClosed); }
  // The user resized or zoomed the window: the view draws its contents again.
  virtual void onResized() {}
  // Where the focus is: the runner leaves the (hidden) cursor there before each wait, for
  // screen readers and braille displays that follow it. None: where its window put it.
  virtual Spot focus() { return {}; }
};

// Offers one event to the view as the runner does: to its window's frame first, then to the
// view itself. Tests drive a widget with it; the runner is a loop over it.
Verdict Offer(View& view, const screen::Event& ev);

// Runs the view until it is done and returns its result.
uint16_t RunModal(screen::Console& console, View& view);

}  // namespace tui

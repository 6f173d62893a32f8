/*
 * Feeds console events one at a time to a view, its window's frame first, until a verdict says it
 * is done.
 */
#include "tui/modal.h"

#include "screen/console.h"
#include "tui/window.h"

namespace tui {

Verdict Offer(View& view, const screen::Event& ev) {
  Window* w = view.frame();
  switch (w ? w->handle(ev) : WindowAction::None) {
    case WindowAction::Closed:
      return view.onClosed();
    case WindowAction::Moved:
      return Verdict::carryOn();
    case WindowAction::Resized:
      view.onResized();
      return Verdict::carryOn();
    case WindowAction::None:
      break;
  }
  return view.onEvent(ev);
}

uint16_t RunModal(screen::Console& console, View& view) {
  for (;;) {
    // Asked again each round, because the last event may have moved the focus; column 0 leaves the
    // cursor alone.
    Spot at = view.focus();
    if (at.col) console.screen().placeCursor(at.col, at.row);
    Verdict v = Offer(view, console.nextEvent());
    if (v.isDone) return v.result;
  }
}

}  // namespace tui

#include "tui/modal.h"

#include "screen/console.h"
#include "tui/window.h"

namespace tui {

uint16_t RunModal(screen::Console& console, View& view) {
  for (;;) {
    screen::Event ev = console.nextEvent();
    Verdict v = Verdict::ignored();
    Window* w = view.frame();
    switch (w ? w->handle(ev) : WindowAction::None) {
      case WindowAction::Closed:
        v = view.onClosed();
        break;
      case WindowAction::Moved:
        v = Verdict::used();
        break;
      case WindowAction::Resized:
        view.onResized();
        v = Verdict::used();
        break;
      case WindowAction::None:
        v = view.onEvent(ev);
        break;
    }
    if (v.kind == Verdict::Done) return v.result;
  }
}

}  // namespace tui

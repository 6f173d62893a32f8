#include "app/keyboard_hooks.h"

namespace app {

void HelpKeyHook(ui::Context&, uint16_t) {
  // The help viewer comes with its own change; until then F1 does nothing.
}

}  // namespace app

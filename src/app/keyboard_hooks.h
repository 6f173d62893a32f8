#pragma once

#include <cstdint>

#include "ui/context.h"

namespace app {

// F1 in the main menu: the help viewer.
void HelpKeyHook(ui::Context& ctx, uint16_t helpContext);

}  // namespace app

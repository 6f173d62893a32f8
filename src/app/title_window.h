#pragma once

#include "ui/context.h"

namespace app {

// The greeting: name, version, copyright, emblem and support board, until Enter, Esc or the
// close icon.
void ShowTitleWindow(ui::Context& ctx);

}  // namespace app

// Colours the program uses in more than one place.
#pragma once

#include "tui/window.h"

namespace ui {

// Window colours of the annoyances.
constexpr tui::WindowColours AnnoyPalette{95, 90, 91, 90};

}  // namespace ui

#pragma once

#include <string>
#include <string_view>

namespace ui {

// The text centred in a field of the given width; an odd remainder goes to the right, and a
// text longer than the width comes back whole.
std::string PadCentre(std::string_view text, int width, char padChar = ' ');

}  // namespace ui

// The PC's sixteen colours, and the attribute byte a cell takes from two of them.
#pragma once

#include <cstdint>

namespace screen {

enum class Colour : uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

// The foreground in the low four bits, the background in the high four (on the PC a background
// from DarkGrey up is the blink bit).
constexpr uint8_t Attr(Colour fg, Colour bg) { return uint8_t(uint8_t(fg) | uint8_t(bg) << 4); }

}  // namespace screen

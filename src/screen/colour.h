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

// The colours as the PC's VGA showed them, 0xRRGGBB, by Colour.
inline constexpr uint32_t kPcPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The foreground in the low four bits, the background in the high four (on the PC a background
// from DarkGrey up is the blink bit).
constexpr uint8_t Attr(Colour fg, Colour bg) { return uint8_t(uint8_t(fg) | uint8_t(bg) << 4); }

}  // namespace screen

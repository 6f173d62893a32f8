// The PC character set as a terminal shows it.
#pragma once

#include <cstdint>
#include <string>

#include "text/pc_charset.h"

namespace screen {

// How a PC character is sent to a terminal whose character set is not UTF-8: a byte, whether
// it is to be drawn from the DEC line-drawing set, and whether in reverse video (a solid block
// is exactly a blank with the colours swapped).
struct NarrowGlyph {
  char byte;
  bool decGraphics;
  bool inverse = false;
};
NarrowGlyph PcToNarrow(uint8_t ch);

}  // namespace screen

// The PC character set as the terminal shows it.
#pragma once

#include <cstdint>
#include <string>

namespace tui {

// The Unicode code point of a PC character (1-31 and 127 are the PC's symbols, never controls).
char32_t PcToUnicode(uint8_t ch);
// The PC character for a Unicode code point, or -1 where the PC set has none.
int UnicodeToPc(char32_t cp);

// How a PC character is sent to a terminal whose character set is not UTF-8: a byte, whether
// it is to be drawn from the DEC line-drawing set, and whether in reverse video (a solid block
// is exactly a blank with the colours swapped).
struct NarrowGlyph {
  char byte;
  bool decGraphics;
  bool inverse = false;
};
NarrowGlyph PcToNarrow(uint8_t ch);

void AppendUtf8(std::string& out, char32_t cp);

}  // namespace tui

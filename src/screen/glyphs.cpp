#include "screen/glyphs.h"

#include <array>

namespace screen {
namespace {

// Without UTF-8: plain ASCII look-alikes for codes 0-31 and 128-255; '\x01' marks a character
// taken from the DEC line-drawing set, whose byte is in kBoxDec.
constexpr char kLowAscii[33] = " @@ocoo*o0ommmm*><|!PS_|^v><L-^v";
constexpr char kHighAscii[129] =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--24!<>\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "aBGpSsmtFTOd8fen=\x01\x01\x01()/~\x01\x01\x01vn2# ";
// DEC bytes for the box and block characters 176-223.
constexpr char kBoxDec[49] = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjlaaaaa";

}  // namespace

NarrowGlyph PcToNarrow(uint8_t ch) {
  if (ch < 32) return {kLowAscii[ch], false};
  if (ch < 127) return {char(ch), false};
  if (ch == 127) return {'^', false};
  char c = kHighAscii[ch - 128];
  if (c != '\x01') return {c, false};
  // Blocks and shades keep their shapes: solid where they are mostly ink, a checkerboard
  // where they are half, a line at the edge where half a cell is filled.
  switch (ch) {
    case 176:
    case 177:
      return {'a', true};
    case 178:
    case 219:
      return {' ', false, true};
    case 220:
      return {'s', true};  // lower half: scan line 9
    case 223:
      return {'o', true};  // upper half: scan line 1
    case 221:
    case 222:
      return {'x', true};
  }
  if (ch >= 176 && ch <= 223) return {kBoxDec[ch - 176], true};
  switch (ch) {
    case 241:
      return {'g', true};  // plus-minus
    case 242:
      return {'z', true};  // greater or equal
    case 243:
      return {'y', true};  // less or equal
    case 248:
      return {'f', true};  // degree
    case 249:
    case 250:
      return {'~', true};  // centred dot
    default:
      return {'?', false};
  }
}

}  // namespace screen

#include "tui/glyphs.h"

#include <array>

namespace tui {
namespace {

constexpr std::array<char16_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Without UTF-8: plain ASCII look-alikes for codes 0-31 and 128-255; '\x01' marks a character
// taken from the DEC line-drawing set, whose byte is in kHighDec.
constexpr char kLowAscii[33] = " @@ocoo*o0ommmm*><|!PS_|^v><L-^v";
constexpr char kHighAscii[129] =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--24!<>\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "aBGpSsmtFTOd8fen=\x01\x01\x01()/~\x01\x01\x01vn2# ";
// DEC bytes for the box and block characters 176-223 and a few symbols after them.
constexpr char kBoxDec[49] = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjlaaaaa";

}  // namespace

char32_t PcToUnicode(uint8_t ch) {
  if (ch < 32) return kLow[ch];
  if (ch < 127) return ch;
  if (ch == 127) return 0x2302;
  return kHigh[ch - 128];
}

int UnicodeToPc(char32_t cp) {
  if (cp >= 32 && cp < 127) return int(cp);
  for (int i = 1; i < 32; ++i)
    if (kLow[size_t(i)] == cp) return i;
  if (cp == 0x2302) return 127;
  for (int i = 0; i < 128; ++i)
    if (kHigh[size_t(i)] == cp) return 128 + i;
  return -1;
}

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

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace tui

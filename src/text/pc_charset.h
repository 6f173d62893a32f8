// The PC's character set (code page 437) and Unicode, and UTF-8 in both directions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// The Unicode code point of a PC character (1-31 and 127 are the PC's symbols, never controls).
char32_t PcToUnicode(uint8_t ch);
// The PC character for a Unicode code point, or -1 where the PC set has none.
int UnicodeToPc(char32_t cp);

void AppendUtf8(std::string& out, char32_t cp);
// A text in the PC character set, in UTF-8, added to out.
void AppendPcAsUtf8(std::string& out, std::string_view pc);
std::string PcToUtf8(std::string_view pc);

// The first UTF-8 character of a text. Invalid: len bytes are to be dropped (a byte that
// cannot start a character, or the start of one broken off). Incomplete: the text ends inside
// it after len bytes.
struct Utf8Char {
  enum Status { Ok, Invalid, Incomplete } status;
  char32_t cp;
  size_t len;
};
Utf8Char DecodeUtf8(std::string_view text);

}  // namespace text

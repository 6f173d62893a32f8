// Any bytes from the terminal, in reads of any size: the parser never crashes, never gives
// codes outside the keyboard's and mouse's, and is clean after a silence.
#include <cstdint>

#include "tui/input_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool utf8 = data[0] & 1;
  tui::InputParser p(utf8);
  tui::Event ev;
  size_t i = 1;
  while (i < size) {
    size_t chunk = 1 + data[i] % 16;
    ++i;
    if (i + chunk > size) chunk = size - i;
    p.feed(reinterpret_cast<const char*>(data + i), chunk);
    i += chunk;
    while (p.next(ev)) {
      bool key = ev.code > 0 && ev.code < 512;
      bool mouse = tui::IsMouse(ev.code);
      if (!key && !mouse) __builtin_trap();
      if (mouse && (ev.col < 0 || ev.row < 0)) __builtin_trap();
    }
  }
  p.timeout();
  while (p.next(ev)) {
  }
  if (p.incomplete()) __builtin_trap();
  return 0;
}

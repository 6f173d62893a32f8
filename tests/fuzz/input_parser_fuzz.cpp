// Any bytes from the terminal, in reads of any size: the parser never crashes, never gives
// codes outside the keyboard's and mouse's, is clean after a silence, and reads the same
// events whether the bytes come in one read or in many.
#include <cstdint>
#include <string>
#include <vector>

#include "screen/input_parser.h"

namespace {

void Drain(screen::InputParser& p, std::vector<screen::Event>& out) {
  screen::Event ev;
  while (p.next(ev)) {
    bool key = ev.code > 0 && ev.code < 512;
    bool mouse = screen::IsMouse(ev.code);
    if (!key && !mouse) __builtin_trap();
    if (mouse && (ev.col < 0 || ev.row < 0)) __builtin_trap();
    out.push_back(ev);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool utf8 = data[0] & 1;
  screen::InputParser split(utf8), whole(utf8);
  std::vector<screen::Event> a, b;
  std::string all;
  size_t i = 1;
  while (i < size) {
    size_t chunk = 1 + data[i] % 16;
    ++i;
    if (i + chunk > size) chunk = size - i;
    split.feed(reinterpret_cast<const char*>(data + i), chunk);
    all.append(reinterpret_cast<const char*>(data + i), chunk);
    i += chunk;
    Drain(split, a);
  }
  split.timeout();
  Drain(split, a);
  if (split.incomplete()) __builtin_trap();
  whole.feed(all.data(), all.size());
  whole.timeout();
  Drain(whole, b);
  if (a.size() != b.size()) __builtin_trap();
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k].code != b[k].code || a[k].col != b[k].col || a[k].row != b[k].row) __builtin_trap();
  return 0;
}

/*
 * Stores texts cut to 255 bytes and changes single flag bits; a number outside the list throws.
 */
#include "tui/string_list.h"

namespace tui {

void StringList::append(std::string_view text) {
  entries_.push_back({std::string(text.substr(0, kMaxText)), 0});
}

void StringList::setFlag(int32_t n, int bit, bool on) {
  uint8_t& f = entries_.at(size_t(n - 1)).flags;
  f = on ? uint8_t(f | 1u << bit) : uint8_t(f & ~(1u << bit));
}

}  // namespace tui

/*
 * Pads a text to a width counted in bytes: 5 bytes in 10 get 2 before and 3 after.
 */
#include "ui/pad_centre.h"

namespace ui {

std::string PadCentre(std::string_view text, int width, char padChar) {
  int len = int(text.size());
  if (len >= width) return std::string(text);
  int left = (width - len) / 2;
  std::string out(size_t(left), padChar);
  out += text;
  out.append(size_t(width - len - left), padChar);
  return out;
}

}  // namespace ui

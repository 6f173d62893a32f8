#include "tui/button.h"

#include "tui/look.h"

namespace tui {

std::string Button::shown() const {
  std::string s;
  for (char c : text)
    if (c != '~') s += c;
  return s;
}

char Button::hotkey() const {
  size_t at = text.find('~');
  return at != std::string::npos && at + 1 < text.size() ? text[at + 1] : 0;
}

void Button::draw(Window& w, bool focused) const {
  const uint8_t* g = SharedLook().form[kFormButtons];
  uint8_t normal = focused ? g[kFocused] : g[kUnfocused];
  uint8_t lit = focused ? g[kFocusedHotkey] : g[kUnfocusedHotkey];
  int c = col;
  bool inHotkey = false;
  for (char ch : text) {
    if (ch == '~') {
      inHotkey = !inHotkey;
      continue;
    }
    w.write(c++, row, std::string_view(&ch, 1), inHotkey ? lit : normal);
  }
  // The shadow: black on the window's body colour.
  uint8_t shadow = w.colours().body & 0xF0;
  w.write(c, row, "\xdc", shadow);
  w.write(col + 1, row + 1, std::string(size_t(c - col), '\xdf'), shadow);
}

bool Button::hit(const Window& w, int c, int r) const {
  return r == w.top() + row - 1 && c >= w.left() + col - 1 && c < w.left() + col - 1 + width();
}

}  // namespace tui

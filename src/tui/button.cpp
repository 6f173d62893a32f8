/*
 * Draws a labelled button with its shadow and tests whether a screen cell lies on it; its position
 * is relative to the window.
 */
#include "tui/button.h"

#include "tui/hotkey.h"
#include "tui/look.h"

namespace tui {

std::string Button::shown() const { return LabelShown(text); }

char Button::hotkey() const { return LabelHotkey(text); }

void Button::draw(Window& w, const Look& look, bool focused) const {
  const uint8_t* g = look.form[kFormButtons];
  int c = col + WriteLabel(w, col, row, text, focused ? g[kFocused] : g[kUnfocused],
                           focused ? g[kFocusedHotkey] : g[kUnfocusedHotkey]);
  // The shadow: black on the window's body colour.
  uint8_t shadow = w.colours().body & 0xF0;
  // A label 10 wide at column 5 gives c = 15: a lower half block there, upper halves below in
  // columns 6 to 15.
  w.write(c, row, "\xdc", shadow);
  w.write(col + 1, row + 1, std::string(size_t(c - col), '\xdf'), shadow);
}

bool Button::hit(const Window& w, int c, int r) const {
  return r == w.top() + row - 1 && c >= w.left() + col - 1 && c < w.left() + col - 1 + width();
}

}  // namespace tui

/*
 * Fills the menu and form colour tables and hands out one shared default set. The setters put
 * named colours into numbered slots, and formColours reads a form group back.
 */
#include "tui/look.h"

namespace tui {
namespace {

using enum screen::Colour;
using screen::Attr;

// Buttons are black on green, white when focused, their hotkeys yellow.
constexpr FormColours kDefaultForm[6] = {
    {},
    {Attr(White, Blue), Attr(Yellow, Blue), Attr(Yellow, Blue), Attr(Yellow, Blue)},
    {Attr(Black, Green), Attr(Yellow, Green), Attr(White, Green), Attr(Yellow, Green)},
    {Attr(White, Blue), Attr(Yellow, Blue), Attr(LightGreen, Blue), Attr(Yellow, Blue)},
    {Attr(White, Black), Attr(Yellow, Black), Attr(LightGreen, Black), Attr(Magenta, Black)},
    {Attr(Black, LightGrey), Attr(Black, LightGrey), Attr(Black, LightGrey), Attr(DarkGrey, Black)},
};

}  // namespace

Look::Look() : menu{}, form{} {
  setMenuColours(kDefaultMenuColours);
  for (int g = kFormLabels; g <= kFormFields; ++g) setFormColours(g, kDefaultForm[g]);
}

void Look::setMenuColours(const MenuColours& c) {
  const uint8_t slots[] = {c.frame,   c.title,  c.icons, c.barHotkey,
                           c.barText, c.hotkey, c.text,  c.disabled};
  // The eight slots are consecutive from kMenuFrame, so the array above must keep the order of
  // those constants: barHotkey, fourth there, goes to kMenuFrame + 3.
  for (int i = 0; i < 8; ++i) menu[kMenuFrame + i] = slots[i];
}

void Look::setFormColours(int group, const FormColours& c) {
  uint8_t* f = form[group];
  f[kUnfocused] = c.unfocused, f[kUnfocusedHotkey] = c.unfocusedHotkey;
  f[kFocused] = c.focused, f[kFocusedHotkey] = c.focusedHotkey;
}

FormColours Look::formColours(int group) const {
  const uint8_t* f = form[group];
  return {f[kUnfocused], f[kUnfocusedHotkey], f[kFocused], f[kFocusedHotkey]};
}

// Built on the first call and kept until the program ends, so a form can hold a reference to it.
const Look& DefaultLook() {
  static const Look look;
  return look;
}

}  // namespace tui

// A push button: its text with the hotkey letter between tildes, a one-character shadow below
// and to the right, in the form colours' button group.
#pragma once

#include <string>
#include <string_view>

#include "tui/form_code.h"
#include "tui/look.h"
#include "tui/window.h"

namespace tui {

struct Button {
  std::string text;                // e.g. "  ~O~K  "
  FormCode code = FormCode::None;  // what choosing it ends the form with
  int col = 1, row = 1;            // interior position of its first character

  // The text as shown, without the tildes, and the hotkey letter (0 for none).
  std::string shown() const;
  char hotkey() const;
  int width() const { return int(shown().size()); }
  void draw(Window& w, const Look& look, bool focused) const;
  // Whether a screen cell is on the button (not its shadow).
  bool hit(const Window& w, int col, int row) const;
};

}  // namespace tui

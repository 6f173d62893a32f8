// The codes a form's items, its key hook and its buttons hand to the form, and the code the form
// (or a message box built on one) ends with. The values are the toolkit's action codes, one
// byte each.
#pragma once

#include <cstdint>

namespace tui {

enum class FormCode : uint8_t {
  None = 0,  // carry on
  Next = 1,
  Previous = 2,
  Finished = 3,
  Escaped = 4,
  Redraw = 5,
};

// A dialog names its own endings (its buttons, its choices) with the codes 9 to 17.
constexpr int kFirstEndCode = 9, kLastEndCode = 17;
consteval FormCode EndCode(int code) {
  if (code < kFirstEndCode || code > kLastEndCode) throw "a form's own ending is from 9 to 17";
  return FormCode(code);
}

constexpr bool EndsForm(FormCode c) {
  int v = uint8_t(c);
  return c == FormCode::Finished || c == FormCode::Escaped ||
         (v >= kFirstEndCode && v <= kLastEndCode);
}

}  // namespace tui

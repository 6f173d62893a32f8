/*
 * Edits a whole number as text: text_ holds the characters, and value() works out the number when
 * it is needed. key() refuses characters that cannot belong to a number, but the range is checked
 * only when the focus is about to leave, in canLeave(). While fresh_ is set, the next character
 * accepted replaces the whole text instead of going in at cursor_.
 */
#include "tui/integer_field.h"

#include <algorithm>
#include <string>

#include "tui/hotkey.h"
#include "tui/look.h"
#include "tui/message_box.h"

namespace tui {

IntegerField::IntegerField(int col, int row, int width, long low, long high)
    : col_(col), row_(row), width_(width), low_(low), high_(high) {}

long IntegerField::value() const {
  long v = 0;
  // A plus sign is passed over, so "+12" gives 12; an empty text gives 0.
  for (char c : text_)
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  return v;
}

bool IntegerField::valid() const {
  // An empty text or a lone "+" has the value 0, which may lie within the range, so at least one
  // digit is required as well.
  bool digit = text_.find_first_of("0123456789") != std::string::npos;
  long v = value();
  return digit && v >= low_ && v <= high_;
}

void IntegerField::draw(Window& w, const Look& look, bool focused) {
  if (!label_.empty())
    w.write(labelCol_, labelRow_, label_, look.form[kFormLabels][focused ? kFocused : kUnfocused]);
  std::string shown = text_;
  // Fills the field up to its width with the PC set's centred dot: "42" in a width of 5 is
  // followed by three.
  shown.resize(size_t(width_), char(250));
  w.write(col_, row_, shown, look.form[kFormFields][focused ? kFieldFocused : kFieldUnfocused]);
}

// The edit position: where the next key goes.
Spot IntegerField::spot(const Window& w) const {
  // After the last character of a full field cursor_ is one past its cells: "123" in a width of 3
  // gives 3, shown at 2.
  int at = std::min(fresh_ ? 0 : cursor_, width_ - 1);
  return {w.left() + col_ - 1 + at, w.top() + row_ - 1};
}

std::string IntegerField::spoken() const {
  std::string label = LabelSpoken(label_);
  // The label's own colon goes, since one is added below.
  if (!label.empty() && label.back() == ':') label.pop_back();
  return label.empty() ? text_ : label + ": " + text_;
}

void IntegerField::enter() {
  fresh_ = replaceFirst_;
  cursor_ = 0;
}

bool IntegerField::hit(const Window& w, int col, int row) const {
  int r = w.top() + row_ - 1, c = w.left() + col_ - 1;
  if (row == r && col >= c && col < c + width_) return true;
  // The label counts as part of the field.
  int lc = w.left() + labelCol_ - 1;
  return !label_.empty() && row == w.top() + labelRow_ - 1 && col >= lc &&
         col < lc + int(label_.size());
}

FormCode IntegerField::key(Form& form, screen::Event& ev) {
  uint16_t k = ev.code;
  bool printable = k >= 32 && k < 256;
  if (printable) {
    // The change is tried on a copy, so a refused key leaves the text, the cursor and fresh_ as
    // they were.
    std::string next = fresh_ ? std::string() : text_;
    int at = fresh_ ? 0 : cursor_;
    // At the end of the text there is nothing to overtype, so the character is added in either
    // mode.
    if (insert_ || at >= int(next.size())) {
      next.insert(size_t(at), 1, char(k));
    } else {
      next[size_t(at)] = char(k);
    }
    // Digits, and a plus sign in the first position only, up to the field's width.
    bool ok = int(next.size()) <= width_;
    // The whole text is checked, not just the new character: a 1 typed in front of "+5" would give
    // "1+5" and is refused.
    for (size_t i = 0; ok && i < next.size(); ++i)
      ok = (next[i] >= '0' && next[i] <= '9') || (next[i] == '+' && i == 0);
    if (!ok) {
      form.console().beep();
      return FormCode::None;
    }
    text_ = next;
    cursor_ = at + 1;
    fresh_ = false;
  } else {
    switch (k) {
      case screen::kLeft:
        if (cursor_ > 0) --cursor_;
        break;
      case screen::kRight:
        if (cursor_ < int(text_.size())) ++cursor_;
        break;
      case screen::kHome:
        cursor_ = 0;
        break;
      case screen::kEnd:
        cursor_ = int(text_.size());
        break;
      case screen::kIns:
        insert_ = !insert_;
        break;
      case screen::kBackspace:
        if (cursor_ > 0) text_.erase(size_t(--cursor_), 1);
        break;
      case screen::kDel:
        if (cursor_ < int(text_.size())) text_.erase(size_t(cursor_), 1);
        break;
      default:
        return FormCode::None;
    }
  }
  draw(form.window(), form.look(), true);
  return FormCode::None;
}

// The form asks this before Tab, F10, a hot key or a click elsewhere takes effect. Esc and the
// close icon do not ask, so a form can be given up with a wrong number in it.
bool IntegerField::canLeave(Form& form) {
  if (valid()) return true;
  MessageBox box(form.console(), kDoubleFrame, " Invalid Input! ");
  box.setLook(form.look());
  box.addLine("");
  box.addLine("  The number you entered is out of range. ");
  box.addLine("  Enter a number in the following range: ");
  box.addLine(" ");
  box.addLine(" " + std::to_string(low_) + " - " + std::to_string(high_));
  box.addLine("");
  box.show();
  enter();  // the field is taken up afresh: the next number typed replaces the wrong one
  return false;
}

}  // namespace tui

/*
 * Draws a titled box of choices and turns keys and clicks into two indices: the choice the bar
 * stands on and the one that is selected. Up and Down move only the bar, Space copies it to the
 * selection, and a click sets both. Drawing, cursor place and clicks share one row plan: title,
 * top border, then the choices.
 */
#include "tui/option_group.h"

#include <string>

#include "tui/hotkey.h"
#include "tui/look.h"

namespace tui {

OptionGroup::OptionGroup(int col1, int row1, int col2, int row2, std::string title)
    : col1_(col1), row1_(row1), col2_(col2), row2_(row2), title_(std::move(title)) {}

void OptionGroup::draw(Window& w, const Look& look, bool focused) {
  uint8_t frame = look.form[kFormLabels][focused ? kFocused : kUnfocused];
  w.write(col1_, row1_, title_, frame);
  // The frame, from the row under the title to the last.
  int top = row1_ + 1, bottom = row2_;
  w.box(col1_, top, col2_, bottom, focused ? kDoubleFrame : kSingleFrame, frame);
  int inner = col2_ - col1_ - 1;
  // Choices that would reach the bottom border are not drawn: in a group on rows 1 to 6 the frame
  // spans 2 to 6 and leaves rows 3 to 5.
  for (int i = 0; i < int(choices_.size()) && top + 1 + i < bottom; ++i) {
    std::string text =
        (i == selected_ ? std::string("(\xf9) ") : std::string("( ) ")) + choices_[size_t(i)];
    text.resize(size_t(inner), ' ');
    bool lit = focused && i == bar_;
    w.write(col1_ + 1, top + 1 + i, text, look.form[kFormChoices][lit ? kFocused : kUnfocused]);
  }
}

// The mark of the choice under the bar (the chosen one, until the bar moves).
Spot OptionGroup::spot(const Window& w) const {
  if (choices_.empty()) return {w.left() + col1_ - 1, w.top() + row1_ - 1};
  return {w.left() + col1_ + 1, w.top() + row1_ + 1 + bar_};
}

std::string OptionGroup::spoken() const {
  std::string title = LabelSpoken(title_);
  if (choices_.empty()) return title;
  std::string words = title + ": " + LabelSpoken(choices_[size_t(bar_)]);
  if (bar_ != selected_) words += ", not chosen";
  return words + ", " + std::to_string(bar_ + 1) + " of " + std::to_string(choices_.size());
}

FormCode OptionGroup::key(Form& form, screen::Event& ev) {
  int n = int(choices_.size());
  if (n == 0) return FormCode::None;
  return moveKey(form, ev.code, [&](uint16_t k) {
    if (k == screen::kUp) {
      // Adding n - 1 steps back without going negative: with three choices, Up from 0 gives 2.
      bar_ = (bar_ + n - 1) % n;
    } else if (k == screen::kDown) {
      bar_ = (bar_ + 1) % n;
    } else if (k == screen::kSpace) {
      selected_ = bar_;
    } else {
      return false;
    }
    return true;
  });
}

bool OptionGroup::hit(const Window& w, int col, int row) const {
  return w.holds(col, row, col1_, row1_, col2_, row2_);
}

FormCode OptionGroup::click(Form& form, const screen::Event& ev) {
  int r = ev.row - form.window().top() + 1;
  int c = ev.col - form.window().left() + 1;
  // The first choice stands two rows below the title; the title and the top border give a negative
  // index.
  int i = r - (row1_ + 2);
  if (c > col1_ && c < col2_ && i >= 0 && i < int(choices_.size())) {
    selected_ = bar_ = i;
    draw(form.window(), form.look(), true);
  }
  return FormCode::None;
}

}  // namespace tui

/*
 * Shows a string list inside a form, keeps one entry highlighted and scrolls so that it stays in
 * view. Moves by key, wheel or mouse go through moveTo, which sets cur_ and first_ together;
 * drawing, the cursor spot and the spoken text then read them. Both count from 0 while the list's
 * texts count from 1, hence the + 1 at each lookup.
 */
#include "tui/list_field.h"

#include <algorithm>

#include "tui/hotkey.h"
#include "tui/look.h"

namespace tui {

ListField::ListField(int col, int row, int width, int height, std::string title, StringList& list)
    : col_(col), row_(row), width_(width), height_(height), title_(std::move(title)), list_(list) {}

// Scrolls only as far as needed: with 5 visible rows and first_ 0, moving to 7 makes first_ 3, so
// entries 3 to 7 show. A target out of range lands on the nearest end. An empty list returns
// early, as clamp needs a low bound not above the high one.
void ListField::moveTo(int32_t i) {
  int32_t n = list_.count();
  if (n == 0) return;
  cur_ = std::clamp<int32_t>(i, 0, n - 1);
  if (cur_ < first_) first_ = cur_;
  if (cur_ >= first_ + visible()) first_ = cur_ - visible() + 1;
}

void ListField::drawRow(Window& w, const Look& look, int r, bool focused) {
  const uint8_t* g = look.form[kFormLists];
  int32_t i = first_ + r;
  // The count check keeps row 0 of an empty list, where cur_ is also 0, from being lit.
  bool lit = i == cur_ && i < list_.count();
  uint8_t text = lit ? (focused ? g[kFocused] : g[kListLitUnfocused]) : g[kUnfocused];
  uint8_t hot = lit && focused ? g[kFocusedHotkey] : g[kUnfocusedHotkey];
  int textWidth = width_ - 3;  // inside the frame, less the scroll bar column
  int c = 0;
  if (i < list_.count())
    c = WriteLabel(w, col_ + 1, row_ + 2 + r, list_.text(i + 1), text, hot, textWidth);
  // Blanks in the text colour carry the highlight across the full width and wipe what a longer
  // entry left.
  for (; c < textWidth; ++c) w.write(col_ + 1 + c, row_ + 2 + r, " ", text);
}

void ListField::draw(Window& w, const Look& look, bool focused) {
  const uint8_t* labels = look.form[kFormLabels];
  uint8_t frame = labels[focused ? kFocused : kUnfocused];
  w.write(col_, row_, title_, frame);
  int right = col_ + width_ - 1;
  w.box(col_, row_ + 1, right, row_ + height_ - 1, focused ? kDoubleFrame : kSingleFrame, frame);
  for (int r = 0; r < visible(); ++r) drawRow(w, look, r, focused);
  // The scroll bar column, in the list's first colour; blank while it is not in use.
  const uint8_t* g = look.form[kFormLists];
  for (int r = 0; r < visible(); ++r) w.write(right - 1, row_ + 2 + r, " ", g[kUnfocused]);
  placeBar(w);
  if (focused && barInUse()) bar_.draw(w.screen(), cur_, list_.count() - 1, g[kUnfocused]);
}

// The first letter of the highlighted entry.
Spot ListField::spot(const Window& w) const {
  int col = col_ + 1, row = row_ + 2 + (cur_ - first_);
  if (cur_ < list_.count()) {
    int lead = LeadingBlanks(LabelShown(list_.text(cur_ + 1)));
    if (lead < width_ - 3) col += lead;
  }
  return {w.left() + col - 1, w.top() + row - 1};
}

std::string ListField::spoken() const {
  return cur_ < list_.count() ? LabelSpoken(list_.text(cur_ + 1)) : LabelSpoken(title_);
}

void ListField::placeBar(const Window& w) {
  bar_.vertical = true;
  // Interior column col_ + width_ - 2 as a screen column: left 10, col_ 2 and width_ 20 give 29.
  bar_.line = w.left() + col_ + width_ - 3;
  bar_.from = w.top() + row_ + 1;
  bar_.to = bar_.from + visible() - 1;
}

bool ListField::barInUse() const { return list_.count() >= visible(); }

FormCode ListField::key(Form& form, screen::Event& ev) {
  ev.code = screen::WheelAsArrow(ev.code);
  int32_t n = list_.count();
  int64_t pos = 0;
  if (bar_.follow(ev, n - 1, pos)) {
    moveTo(int32_t(pos));
    draw(form.window(), form.look(), true);
    return FormCode::None;
  }
  return moveKey(form, ev.code, [&](uint16_t k) {
    int32_t to = k == screen::kUp                            ? cur_ - 1
                 : k == screen::kDown || k == screen::kSpace ? cur_ + 1
                 : k == screen::kPgUp                        ? cur_ - visible()
                 : k == screen::kPgDn                        ? cur_ + visible()
                 : k == screen::kHome                        ? 0
                 : k == screen::kEnd                         ? n - 1
                                                             : -2;
    if (to == -2) return false;
    moveTo(to);
    return true;
  });
}

bool ListField::hit(const Window& w, int col, int row) const {
  return w.holds(col, row, col_, row_, col_ + width_ - 1, row_ + height_ - 1);
}

FormCode ListField::click(Form& form, const screen::Event& ev) {
  Window& w = form.window();
  // r counts from 0 at the first entry row: with top 5 and row_ 2, a click on screen row 8 gives 8
  // - 5 + 1 - 4 = 0. The title and the top frame come out negative.
  int c = ev.col - w.left() + 1, r = ev.row - w.top() + 1 - (row_ + 2);
  if (r < 0 || r >= visible()) return FormCode::None;
  int right = col_ + width_ - 1;
  placeBar(w);
  bool onBar = barInUse() && bar_.press(
                                 ev, list_.count() - 1, [&](int step) { moveTo(cur_ + step); },
                                 [&](int64_t pos) { moveTo(int32_t(pos)); });
  // The side frames, the bar column and blank rows below the last entry choose nothing.
  if (!onBar && c > col_ && c < right - 1 && first_ + r < list_.count()) {
    moveTo(first_ + r);
    if (ev.code == screen::kDoubleClick) {
      draw(w, form.look(), true);
      return FormCode::Next;
    }
  }
  draw(w, form.look(), true);
  return FormCode::None;
}

}  // namespace tui

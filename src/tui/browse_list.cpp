/*
 * Shows a window onto a list of lines, from a vertical and a horizontal offset that both count
 * from 0. Keys, wheel notches and scroll bar actions all end in scrollTo, which clamps the offsets
 * and redraws, so the event code can ask for positions beyond either end. Moves by page also have
 * the new lines announced, while steps of a line or column and scroll bar moves do not.
 */
#include "tui/browse_list.h"

#include <algorithm>
#include <string>

#include "tui/hotkey.h"

namespace tui {

// Measures the whole list anew at each call, so the horizontal limit follows lines added or
// changed meanwhile. An empty list gives 0.
int BrowseList::longest() const {
  size_t l = 0;
  for (int32_t i = 1; i <= lines_.count(); ++i) l = std::max(l, lines_.text(i).size());
  return int(l);
}

void BrowseList::scrollTo(int32_t top, int left) {
  int32_t maxTop = std::max<int32_t>(0, lines_.count() - window_.height());
  int maxLeft = std::max(0, longest() - window_.width());
  top_ = std::clamp<int32_t>(top, 0, maxTop);
  left_ = std::clamp(left, 0, maxLeft);
  draw();
}

void BrowseList::draw() {
  uint8_t body = window_.colours().body;
  for (int r = 1; r <= window_.height(); ++r) {
    int32_t i = top_ + r;
    // Lines count from 1, so row r shows line top_ + r. A line that ends left of the view gives an
    // empty row; the size check keeps substr from throwing. The padding to full width wipes what
    // the row showed before.
    std::string row = i <= lines_.count() && left_ < int(lines_.text(i).size())
                          ? lines_.text(i).substr(size_t(left_))
                          : std::string();
    row.resize(size_t(window_.width()), ' ');
    window_.write(1, r, row, body);
  }
  if (!window_.frame()) return;
  placeScrollBars();
  uint8_t a = window_.colours().border;
  vbar_.draw(console_.screen(), top_, maxTop(), a);
  hbar_.draw(console_.screen(), left_, maxLeft(), a);
}

int32_t BrowseList::maxTop() const {
  return std::max<int32_t>(0, lines_.count() - window_.height());
}
int BrowseList::maxLeft() const { return std::max(0, longest() - window_.width()); }

// The bars are rebuilt from the window's present borders, between its corners, and only the
// dragging state is carried over, so that a redraw in mid-drag does not end the drag.
void BrowseList::placeScrollBars() {
  vbar_ = {true, window_.x2(), window_.y1() + 1, window_.y2() - 1, vbar_.dragging};
  hbar_ = {false, window_.y2(), window_.x1() + 1, window_.x2() - 1, hbar_.dragging};
}

void BrowseList::start() {
  window_.open();
  scrollTo(0, 0);
  speakPage();
}

// A screen reader hears the lines in view, whole, when a new page of them comes.
void BrowseList::speakPage() {
  for (int r = 1; r <= window_.height() && top_ + r <= lines_.count(); ++r)
    if (std::string words = LabelSpoken(lines_.text(top_ + r)); !words.empty())
      console_.announce(words);
}

uint16_t BrowseList::run() {
  start();
  return runModal();
}

// At either end of the list the clamped offset does not change, and the same page is not spoken
// twice.
void BrowseList::turnPage(int32_t top) {
  int32_t before = top_;
  scrollTo(top, left_);
  if (top_ != before) speakPage();
}

Verdict BrowseList::onEvent(const screen::Event& event) {
  screen::Event ev = event;
  ev.code = screen::WheelAsArrow(ev.code);
  int page = window_.height();
  int64_t pos = 0;
  // The bars are offered the event before the switch, and pos holds the offset to scroll to when
  // one of them takes it.
  if (vbar_.follow(ev, maxTop(), pos)) {
    scrollTo(int32_t(pos), left_);
    return Verdict::carryOn();
  }
  if (hbar_.follow(ev, maxLeft(), pos)) {
    scrollTo(top_, int(pos));
    return Verdict::carryOn();
  }
  switch (ev.code) {
    case screen::kEsc:
    case screen::kF10:
      return Verdict::done(ev.code);
    case screen::kUp:
      scrollTo(top_ - 1, left_);
      break;
    case screen::kDown:
      scrollTo(top_ + 1, left_);
      break;
    case screen::kPgUp:
      turnPage(top_ - page);
      break;
    case screen::kPgDn:
      turnPage(top_ + page);
      break;
    case screen::kCtrlPgUp:
      turnPage(0);
      break;
    case screen::kCtrlPgDn:
      // The line count is past the last valid top, so the clamp turns it into the last full page.
      turnPage(lines_.count());
      break;
    case screen::kLeft:
      scrollTo(top_, left_ - 1);
      break;
    case screen::kRight:
      scrollTo(top_, left_ + 1);
      break;
    case screen::kHome:
      scrollTo(top_, 0);
      break;
    case screen::kEnd:
      scrollTo(top_, longest());
      break;
    case screen::kMouseDown:
    case screen::kDoubleClick:
      // The scroll bars: arrows step, the track jumps.
      if (!window_.frame()) return Verdict::carryOn();
      placeScrollBars();
      // The horizontal bar is tried only when the vertical one did not take the press.
      if (!vbar_.press(
              ev, maxTop(), [&](int step) { scrollTo(top_ + step, left_); },
              [&](int64_t p) { scrollTo(int32_t(p), left_); }))
        hbar_.press(
            ev, maxLeft(), [&](int step) { scrollTo(top_, left_ + step); },
            [&](int64_t p) { scrollTo(top_, int(p)); });
      return Verdict::carryOn();
    default:
      return Verdict::carryOn();
  }
  return Verdict::carryOn();
}

}  // namespace tui

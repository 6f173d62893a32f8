/*
 * Shows a list in columns inside a window and runs a cursor bar over it until the user ends it.
 * Each event is offered to a scroll bar drag first, then to the key and mouse cases, whose moves
 * go through moveTo(): it clamps the bar, scrolls until the bar is in a whole column, and redraws.
 * Positions here count from 0, while the string list counts from 1. The column layout is worked
 * out afresh from the window at each use, so a resize leaves no stale sizes behind.
 */
#include "tui/pick_list.h"

#include <algorithm>
#include <string>

#include "tui/hotkey.h"
#include "tui/look.h"

namespace tui {

PickList::PickList(screen::Console& console, StringList& list, const Look& look)
    : PickList(console, look) {
  // Kept by address, so the string list must outlive this object.
  list_ = &list;
}

PickList::PickList(screen::Console& console, const Look& look) : WindowView(console), look_(look) {
  normal_ = look.menu[kMenuText];
  bar_ = look.menu[kMenuBarText];
  window_.setMovable(true);
}

int32_t PickList::count() const { return list_ ? list_->count() : 0; }

std::string PickList::cellText(int32_t i) const {
  if (!list_) return "";
  std::string cell;
  if (tagging_) {
    cell += list_->flag(i + 1, StringList::kTagFlag) ? char(251) : ' ';
    cell += ' ';
  }
  return cell + list_->text(i + 1);
}

uint8_t PickList::cellAttr(int32_t, bool lit) const { return lit ? bar_ : normal_; }

std::string PickList::spokenText(int32_t i) const {
  if (!list_) return LabelSpoken(cellText(i));
  std::string words = LabelSpoken(list_->text(i + 1));
  if (tagging_ && list_->flag(i + 1, StringList::kTagFlag)) words += ", tagged";
  return words;
}

// The first letter of the entry under the bar.
Spot PickList::focus() {
  if (cur_ >= count() || !window_.isOpen()) return {};
  Layout l = layout();
  // With 10 rows, the view starting at 5 and the bar at 18, the offset 13 means the second column,
  // row 4.
  int32_t at = cur_ - first_;
  int col = 1 + int(at / l.rows) * l.fullWidth, row = 1 + int(at % l.rows);
  int c = col + LeadingBlanks(cellText(cur_), " \xfb");  // past the tag mark
  if (c > window_.width()) c = col;
  return {window_.left() + c - 1, window_.top() + row - 1};
}

void PickList::reset() {
  first_ = cur_ = 0;
  draw();
}

PickList::Layout PickList::layout() const {
  Layout l;
  // At least one row, since other methods divide by this number.
  l.rows = std::max(1, window_.height() - reservedRows());
  int w = window_.width();
  if (columnWidth_ >= w || columnWidth_ <= 0) {
    l.fullCols = 1;
    l.fullWidth = w;
    l.partWidth = 0;
  } else {
    // A width of 50 with columns of 20 gives two whole columns and a part of 10.
    l.fullCols = w / columnWidth_;
    l.fullWidth = columnWidth_;
    l.partWidth = w % columnWidth_;
  }
  return l;
}

int PickList::page() const {
  Layout l = layout();
  return l.rows * l.fullCols;
}

void PickList::drawEntry(int32_t index, int col, int row, int width, bool lit, bool whole) {
  // Past the end of the list the cell is blanked in the plain colour, which wipes what an earlier
  // draw left there.
  std::string cell = index < count() ? cellText(index) : std::string();
  bool cut = int(cell.size()) > width;
  cell.resize(size_t(width), ' ');
  if (cut && whole && markCut_ && width > 1) cell.back() = '\xaf';  // »
  window_.write(col, row, cell, index < count() ? cellAttr(index, lit) : normal_);
}

void PickList::draw() {
  Layout l = layout();
  for (int c = 0; c < l.fullCols; ++c)
    for (int r = 0; r < l.rows; ++r) {
      int32_t i = first_ + c * l.rows + r;
      drawEntry(i, 1 + c * l.fullWidth, 1 + r, l.fullWidth, i == cur_, true);
    }
  // This column never shows the bar, because moveTo() scrolls until the bar's entry is in a whole
  // one.
  if (l.partWidth > 0)
    for (int r = 0; r < l.rows; ++r)
      drawEntry(first_ + l.fullCols * l.rows + r, 1 + l.fullCols * l.fullWidth, 1 + r, l.partWidth,
                false, false);
  drawScrollBars();
  drawExtras();
  if (cur_ < count()) speak(spokenText(cur_));
}

// A screen reader hears the entry under the bar when it changes (a move, a tag).
void PickList::speak(const std::string& text) {
  // draw() runs more often than the entry changes, so a repeat of the last words stays silent.
  if (text == spoken_) return;
  spoken_ = text;
  console_.announce(text);
}

// Vertical: the position of the bar in the list; horizontal: the column it stands in.
void PickList::placeScrollBars() {
  vbar_.vertical = true;
  vbar_.line = window_.x2();
  vbar_.from = window_.y1() + 1;
  vbar_.to = window_.y2() - 1;
  hbar_.vertical = false;
  hbar_.line = window_.y2();
  hbar_.from = window_.x1() + 1;
  hbar_.to = window_.x2() - 1;
}

int32_t PickList::lastColumn() const {
  int rows = layout().rows;
  // Rounds up, then counts from 0: 25 entries in 10 rows give 34 / 10 - 1 = 2. An empty list
  // counts as one entry and gives 0.
  return (std::max<int32_t>(1, count()) + rows - 1) / rows - 1;
}

void PickList::drawScrollBars() {
  if (!window_.frame()) return;
  placeScrollBars();
  uint8_t a = window_.colours().border;
  vbar_.draw(console_.screen(), cur_, std::max<int32_t>(1, count()) - 1, a);
  hbar_.draw(console_.screen(), cur_ / layout().rows, lastColumn(), a);
}

void PickList::moveTo(int32_t index) {
  int32_t n = count();
  if (n == 0) return;
  cur_ = std::clamp<int32_t>(index, 0, n - 1);
  int p = page();
  if (cur_ < first_) first_ = cur_;
  // The bar's entry becomes the last on the page: with 20 to a page, moving from 19 to 20 makes
  // entry 1 the first shown.
  if (cur_ >= first_ + p) first_ = cur_ - p + 1;
  draw();
}

void PickList::toggle(int32_t index) {
  if (!list_ || index >= count()) return;
  list_->setFlag(index + 1, StringList::kTagFlag, !list_->flag(index + 1, StringList::kTagFlag));
}

void PickList::tagAll(bool on) {
  if (!list_) return;
  for (int32_t i = 1; i <= count(); ++i) list_->setFlag(i, StringList::kTagFlag, on);
  draw();
}

int32_t PickList::entryAt(int col, int row, bool& inPartial) const {
  inPartial = false;
  if (!window_.inInterior(col, row)) return -1;
  Layout l = layout();
  int r = row - window_.top(), c = col - window_.left();
  if (r >= l.rows) return -1;
  // With two whole columns of 20, offset 43 gives column 2, the narrow one.
  int column = c / l.fullWidth;
  if (column >= l.fullCols) {
    if (l.partWidth == 0) return -1;
    inPartial = true;
    column = l.fullCols;
  }
  int32_t i = first_ + column * l.rows + r;
  return i < count() ? i : -1;
}

bool PickList::scrollBarClick(const screen::Event& ev) {
  if (!window_.frame()) return false;
  // The window may have moved since the bars were last placed.
  placeScrollBars();
  Layout l = layout();
  return vbar_.press(
             ev, std::max<int32_t>(1, count()) - 1, [&](int step) { moveTo(cur_ + step); },
             [&](int64_t pos) { moveTo(int32_t(pos)); }) ||
         hbar_.press(
             ev, lastColumn(), [&](int step) { moveTo(cur_ + step * l.rows); },
             [&](int64_t pos) { moveToColumn(int32_t(pos)); });
}

void PickList::moveToColumn(int32_t column) {
  Layout l = layout();
  // Keeps the bar's row within its column: with 10 rows, the view at 0 and the bar at 13, column 2
  // leads to 23.
  moveTo(column * l.rows + (cur_ - first_) % l.rows);
}

void PickList::start() {
  window_.open();
  moveTo(0);
  // moveTo() returns without drawing when the list is empty, so this draw is what shows the blank
  // window.
  draw();
}

PickEnd PickList::run() {
  start();
  runModal();
  return ended_;
}

Verdict PickList::end(PickEnd how) {
  ended_ = how;
  return Verdict::done(uint16_t(how));
}

// The page size may have changed; moving to the same entry scrolls it back into view.
void PickList::onResized() { moveTo(cur_); }

Verdict PickList::onEvent(const screen::Event& event) {
  screen::Event ev = event;
  ev.code = screen::WheelAsArrow(ev.code);
  {
    int64_t pos = 0;
    if (vbar_.follow(ev, std::max<int32_t>(1, count()) - 1, pos)) {
      moveTo(int32_t(pos));
      return Verdict::carryOn();
    }
    if (hbar_.follow(ev, lastColumn(), pos)) {
      moveToColumn(int32_t(pos));
      return Verdict::carryOn();
    }
    Layout l = layout();
    int32_t n = count();
    int p = page();
    switch (ev.code) {
      case screen::kF10:
        return end(PickEnd::Finished);
      case screen::kEsc:
        return end(PickEnd::Escaped);
      case screen::kSpace:
      case screen::kEnter:
        if (!tagging_) {
          if (ev.code == screen::kEnter && n > 0) {
            if (entered(cur_)) return end(PickEnd::Chosen);
          }
          break;
        }
        toggle(cur_);
        // On the last entry the bar stays where it is, but the redraw still shows the new mark.
        moveTo(cur_ + 1);
        break;
      case screen::kAltT:
      case screen::kAltU:
        if (tagging_) tagAll(ev.code == screen::kAltT);
        break;
      case screen::kUp:
        moveTo(cur_ - 1);
        break;
      case screen::kDown:
        moveTo(cur_ + 1);
        break;
      case screen::kLeft:
        moveTo(cur_ - l.rows);
        break;
      case screen::kRight:
        moveTo(std::min(cur_ + l.rows, n - 1));
        break;
      case screen::kPgUp:
        // The page shifts first so that the bar keeps its place on it: with 20 to a page, view 20
        // and bar 25 become 0 and 5.
        first_ = std::max<int32_t>(0, first_ - p);
        moveTo(cur_ - p);
        break;
      case screen::kPgDn:
        // Stops where the last page is full: of 50 entries, 20 to a page, the view goes no further
        // than 30. A list shorter than a page stays at 0.
        first_ = std::max<int32_t>(0, std::min<int32_t>(first_ + p, n - p));
        moveTo(cur_ + p);
        break;
      case screen::kHome:
        // With 10 rows, the view at 5 and the bar at 18, the bar is 3 rows down its column, so it
        // goes to 15.
        moveTo(cur_ - (cur_ - first_) % l.rows);
        break;
      case screen::kEnd:
        moveTo(cur_ - (cur_ - first_) % l.rows + l.rows - 1);
        break;
      case screen::kCtrlPgUp:
        moveTo(0);
        break;
      case screen::kCtrlPgDn:
        moveTo(n - 1);
        break;
      case screen::kMouseDown: {
        bool partial;
        int32_t i = entryAt(ev.col, ev.row, partial);
        if (i >= 0) {
          moveTo(i);
          if (tagging_) {
            toggle(i);
            // moveTo() drew before the flag changed, so the mark needs a second draw.
            draw();
          } else if (clicked(i)) {
            return end(PickEnd::Chosen);
          }
        } else {
          scrollBarClick(ev);
        }
        break;
      }
      case screen::kDoubleClick: {
        bool partial;
        // Chooses even with tagging on, where Enter would only tag. The bar is not moved here, so
        // current() stays the entry it already stood on.
        if (entryAt(ev.col, ev.row, partial) >= 0) return end(PickEnd::Chosen);
        scrollBarClick(ev);
        break;
      }
      default:
        return Verdict::carryOn();
    }
  }
  return Verdict::carryOn();
}

}  // namespace tui

#include "tui/pick_list.h"

#include <algorithm>
#include <string>

#include "tui/look.h"

namespace tui {

PickList::PickList(Console& console, StringList& list) : PickList(console) { list_ = &list; }

PickList::PickList(Console& console) : console_(console), window_(console) {
  const Look& look = SharedLook();
  normal_ = look.menu[kMenuText];
  bar_ = look.menu[kMenuBarText];
  window_.setMovable(true);
}

std::string PickList::cellText(int32_t i) const {
  std::string cell;
  if (tagging_) {
    cell += list_->flag(i + 1, StringList::kTagFlag) ? char(251) : ' ';
    cell += ' ';
  }
  return cell + list_->text(i + 1);
}

uint8_t PickList::cellAttr(int32_t, bool lit) const { return lit ? bar_ : normal_; }

void PickList::reset() {
  first_ = cur_ = 0;
  draw();
}

PickList::Layout PickList::layout() const {
  Layout l;
  l.rows = std::max(1, window_.height() - reservedRows());
  int w = window_.width();
  if (columnWidth_ >= w || columnWidth_ <= 0) {
    l.fullCols = 1;
    l.fullWidth = w;
    l.partWidth = 0;
  } else {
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
  if (l.partWidth > 0)
    for (int r = 0; r < l.rows; ++r)
      drawEntry(first_ + l.fullCols * l.rows + r, 1 + l.fullCols * l.fullWidth, 1 + r, l.partWidth,
                false, false);
  drawScrollBars();
  drawExtras();
}

void PickList::drawScrollBars() {
  if (!window_.frame()) return;
  TextScreen& s = console_.screen();
  uint8_t a = window_.colours().border;
  int32_t n = std::max<int32_t>(1, count());
  // Vertical: the position of the bar in the list.
  int x = window_.x2(), top = window_.y1() + 1, bottom = window_.y2() - 1;
  if (bottom - top >= 2) {
    s.put(x, top, 30, a);
    s.put(x, bottom, 31, a);
    for (int r = top + 1; r < bottom; ++r) s.put(x, r, 177, a);
    int track = bottom - top - 1;
    int thumb = n > 1 ? int(int64_t(cur_) * (track - 1) / (n - 1)) : 0;
    s.put(x, top + 1 + thumb, 254, a);
  }
  // Horizontal: the column the bar stands in.
  int y = window_.y2(), left = window_.x1() + 1, right = window_.x2() - 1;
  if (right - left >= 2) {
    s.put(left, y, 17, a);
    s.put(right, y, 16, a);
    for (int c = left + 1; c < right; ++c) s.put(c, y, 177, a);
    int rows = layout().rows;
    int32_t cols = (n + rows - 1) / rows;
    int track = right - left - 1;
    int thumb = cols > 1 ? int(int64_t(cur_ / rows) * (track - 1) / (cols - 1)) : 0;
    s.put(left + 1 + thumb, y, 254, a);
  }
}

void PickList::moveTo(int32_t index) {
  int32_t n = count();
  if (n == 0) return;
  cur_ = std::clamp<int32_t>(index, 0, n - 1);
  int p = page();
  if (cur_ < first_) first_ = cur_;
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
  int column = c / l.fullWidth;
  if (column >= l.fullCols) {
    if (l.partWidth == 0) return -1;
    inPartial = true;
    column = l.fullCols;
  }
  int32_t i = first_ + column * l.rows + r;
  return i < count() ? i : -1;
}

bool PickList::scrollBarClick(const Event& ev) {
  if (!window_.frame()) return false;
  Layout l = layout();
  if (ev.col == window_.x2() && ev.row > window_.y1() && ev.row < window_.y2()) {
    int top = window_.y1() + 1, bottom = window_.y2() - 1;
    if (ev.row == top) {
      moveTo(cur_ - 1);
    } else if (ev.row == bottom) {
      moveTo(cur_ + 1);
    } else {
      int track = bottom - top - 1;
      int32_t n = std::max<int32_t>(1, count());
      moveTo(track > 1 ? int32_t(int64_t(ev.row - top - 1) * (n - 1) / (track - 1)) : 0);
    }
    return true;
  }
  if (ev.row == window_.y2() && ev.col > window_.x1() && ev.col < window_.x2()) {
    int left = window_.x1() + 1, right = window_.x2() - 1;
    if (ev.col == left) {
      moveTo(cur_ - l.rows);
    } else if (ev.col == right) {
      moveTo(cur_ + l.rows);
    } else {
      int track = right - left - 1;
      int32_t cols = (std::max<int32_t>(1, count()) + l.rows - 1) / l.rows;
      int32_t col = track > 1 ? int32_t(int64_t(ev.col - left - 1) * (cols - 1) / (track - 1)) : 0;
      moveTo(col * l.rows + (cur_ - first_) % l.rows);
    }
    return true;
  }
  return false;
}

uint16_t PickList::run() {
  window_.open();
  moveTo(0);
  draw();
  for (;;) {
    Event ev = console_.nextEvent();
    WindowAction act = window_.handle(ev);
    if (act == WindowAction::Closed) return kWindowClosed;
    if (act == WindowAction::Resized) moveTo(cur_);
    if (act != WindowAction::None) continue;
    Layout l = layout();
    int32_t n = count();
    int p = page();
    switch (ev.code) {
      case kF10:
      case kEsc:
        return ev.code;
      case kSpace:
      case kEnter:
        if (!tagging_) {
          if (ev.code == kEnter && n > 0) {
            if (uint16_t code = entered(cur_)) return code;
          }
          break;
        }
        toggle(cur_);
        moveTo(cur_ + 1);
        break;
      case kAltT:
      case kAltU:
        if (tagging_) tagAll(ev.code == kAltT);
        break;
      case kUp:
        moveTo(cur_ - 1);
        break;
      case kDown:
        moveTo(cur_ + 1);
        break;
      case kLeft:
        moveTo(cur_ - l.rows);
        break;
      case kRight:
        moveTo(std::min(cur_ + l.rows, n - 1));
        break;
      case kPgUp:
        first_ = std::max<int32_t>(0, first_ - p);
        moveTo(cur_ - p);
        break;
      case kPgDn:
        first_ = std::max<int32_t>(0, std::min<int32_t>(first_ + p, n - p));
        moveTo(cur_ + p);
        break;
      case kHome:
        moveTo(cur_ - (cur_ - first_) % l.rows);
        break;
      case kEnd:
        moveTo(cur_ - (cur_ - first_) % l.rows + l.rows - 1);
        break;
      case kCtrlPgUp:
        moveTo(0);
        break;
      case kCtrlPgDn:
        moveTo(n - 1);
        break;
      case kMouseDown: {
        bool partial;
        int32_t i = entryAt(ev.col, ev.row, partial);
        if (i >= 0) {
          moveTo(i);
          if (tagging_) {
            toggle(i);
            draw();
          } else if (uint16_t code = clicked(i)) {
            return code;
          }
        } else {
          scrollBarClick(ev);
        }
        break;
      }
      case kDoubleClick: {
        bool partial;
        if (entryAt(ev.col, ev.row, partial) >= 0) return kDoubleClick;
        scrollBarClick(ev);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace tui

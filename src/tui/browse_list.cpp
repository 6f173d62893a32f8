#include "tui/browse_list.h"

#include <algorithm>
#include <string>

namespace tui {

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
    std::string row = i <= lines_.count() && left_ < int(lines_.text(i).size())
                          ? lines_.text(i).substr(size_t(left_))
                          : std::string();
    row.resize(size_t(window_.width()), ' ');
    window_.write(1, r, row, body);
  }
  if (!window_.frame()) return;
  TextScreen& s = console_.screen();
  uint8_t a = window_.colours().border;
  int x = window_.x2(), y1 = window_.y1() + 1, y2 = window_.y2() - 1;
  if (y2 - y1 >= 2) {
    s.put(x, y1, 30, a);
    s.put(x, y2, 31, a);
    for (int r = y1 + 1; r < y2; ++r) s.put(x, r, 177, a);
    int32_t maxTop = std::max<int32_t>(0, lines_.count() - window_.height());
    int track = y2 - y1 - 1;
    s.put(x, y1 + 1 + (maxTop ? int(int64_t(top_) * (track - 1) / maxTop) : 0), 254, a);
  }
  int y = window_.y2(), x1 = window_.x1() + 1, x2 = window_.x2() - 1;
  if (x2 - x1 >= 2) {
    s.put(x1, y, 17, a);
    s.put(x2, y, 16, a);
    for (int c = x1 + 1; c < x2; ++c) s.put(c, y, 177, a);
    int maxLeft = std::max(0, longest() - window_.width());
    int track = x2 - x1 - 1;
    s.put(x1 + 1 + (maxLeft ? left_ * (track - 1) / maxLeft : 0), y, 254, a);
  }
}

uint16_t BrowseList::run() {
  window_.open();
  scrollTo(0, 0);
  int page = window_.height();
  for (;;) {
    Event ev = console_.nextEvent();
    WindowAction act = window_.handle(ev);
    if (act == WindowAction::Closed) return kWindowClosed;
    if (act != WindowAction::None) continue;
    switch (ev.code) {
      case kEsc:
      case kF10:
        return ev.code;
      case kUp:
        scrollTo(top_ - 1, left_);
        break;
      case kDown:
        scrollTo(top_ + 1, left_);
        break;
      case kPgUp:
        scrollTo(top_ - page, left_);
        break;
      case kPgDn:
        scrollTo(top_ + page, left_);
        break;
      case kCtrlPgUp:
        scrollTo(0, left_);
        break;
      case kCtrlPgDn:
        scrollTo(lines_.count(), left_);
        break;
      case kLeft:
        scrollTo(top_, left_ - 1);
        break;
      case kRight:
        scrollTo(top_, left_ + 1);
        break;
      case kHome:
        scrollTo(top_, 0);
        break;
      case kEnd:
        scrollTo(top_, longest());
        break;
      case kMouseDown:
      case kDoubleClick: {
        // The scroll bars: arrows step, the track pages.
        if (ev.col == window_.x2() && ev.row > window_.y1() && ev.row < window_.y2()) {
          int y1 = window_.y1() + 1, y2 = window_.y2() - 1;
          if (ev.row == y1) {
            scrollTo(top_ - 1, left_);
          } else if (ev.row == y2) {
            scrollTo(top_ + 1, left_);
          } else {
            int32_t maxTop = std::max<int32_t>(0, lines_.count() - page);
            int track = y2 - y1 - 1;
            scrollTo(track > 1 ? int32_t(int64_t(ev.row - y1 - 1) * maxTop / (track - 1)) : 0,
                     left_);
          }
        } else if (ev.row == window_.y2() && ev.col > window_.x1() && ev.col < window_.x2()) {
          int x1 = window_.x1() + 1, x2 = window_.x2() - 1;
          if (ev.col == x1) {
            scrollTo(top_, left_ - 1);
          } else if (ev.col == x2) {
            scrollTo(top_, left_ + 1);
          } else {
            int maxLeft = std::max(0, longest() - window_.width());
            int track = x2 - x1 - 1;
            scrollTo(top_, track > 1 ? (ev.col - x1 - 1) * maxLeft / (track - 1) : 0);
          }
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace tui

/*
 * Converts between a position of 0..max and a cell of the track, to draw the bar and to read the
 * mouse on it. press() sets dragging when the track is hit, and follow() then reports positions
 * until the drag ends. The bar keeps no position of its own: the caller passes it in and stores
 * the result.
 */
#include "tui/scroll_bar.h"

#include <algorithm>

#include "screen/text_screen.h"

namespace tui {

// With arrows at 1 and 12 the track has 10 cells, so position 50 of 100 puts the thumb at 2 + 50 *
// 9 / 100 = 6.
int ScrollBar::thumbAt(int64_t pos, int64_t max) const {
  return from + 1 + (max > 0 ? int(pos * (track() - 1) / max) : 0);
}

void ScrollBar::draw(screen::TextScreen& s, int64_t pos, int64_t max, uint8_t attr) const {
  if (!shown()) return;
  auto put = [&](int at, uint8_t ch) {
    if (vertical) {
      s.put(line, at, ch, attr);
    } else {
      s.put(at, line, ch, attr);
    }
  };
  put(from, vertical ? 30 : 17);
  put(to, vertical ? 31 : 16);
  for (int c = from + 1; c < to; ++c) put(c, 177);
  put(thumbAt(pos, max), 254);
}

// The division rounds down, so cell 6 of that bar gives 4 * 100 / 9 = 44, not 50.
int64_t ScrollBar::placeAt(int cell, int64_t max) const {
  int t = track();
  int64_t p = t > 1 ? int64_t(cell - from - 1) * max / (t - 1) : 0;
  return std::clamp<int64_t>(p, 0, max);
}

ScrollBar::Hit ScrollBar::press(const screen::Event& ev, int64_t max, int64_t& pos) {
  if (!shown() || (vertical ? ev.col : ev.row) != line) return Hit::None;
  int at = along(ev);
  if (at < from || at > to) return Hit::None;
  if (at == from) return Hit::Back;
  if (at == to) return Hit::Forward;
  pos = placeAt(at, max);
  dragging = true;
  return Hit::Place;
}

bool ScrollBar::follow(const screen::Event& ev, int64_t max, int64_t& pos) {
  if (!dragging) return false;
  if (ev.code != screen::kMouseDrag) {
    if (ev.code == screen::kMouseUp || !screen::IsMouse(ev.code)) dragging = false;
    return false;
  }
  // A pointer past either arrow holds the thumb at that end of the track.
  pos = placeAt(std::clamp(along(ev), from + 1, to - 1), max);
  return true;
}

}  // namespace tui

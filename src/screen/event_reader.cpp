#include "screen/event_reader.h"

#include "screen/renderer.h"
#include "screen/text_screen.h"

namespace screen {

bool EventReader::read() {
  char buf[4096];
  ssize_t n = terminal_.read(buf, sizeof buf);
  if (n < 0) throw Hangup{};
  if (n > 0) parser_.feed(buf, size_t(n));
  return n > 0;
}

void EventReader::flush() {
  while (read()) {
  }
  parser_.flush();
}

// Terminal cells to screen cells; a press outside the screen is dropped, while a release or a
// drag outside is kept at the nearest edge so that it still ends what the press began.
bool EventReader::translate(Event& ev, platform::TermSize size) const {
  // Nothing of the screen is shown: no key or click may act on what cannot be seen.
  if (Renderer::tooSmall(size)) return false;
  if (!IsMouse(ev.code)) return true;
  ev.col -= Renderer::colOffset(size);
  ev.row -= Renderer::rowOffset(size);
  if (TextScreen::inside(ev.col, ev.row)) return true;
  if (ev.code == kMouseUp || ev.code == kMouseDrag) {
    ev.col = ev.col < 1 ? 1 : (ev.col > kScreenCols ? kScreenCols : ev.col);
    ev.row = ev.row < 1 ? 1 : (ev.row > kScreenRows ? kScreenRows : ev.row);
    return true;
  }
  return false;
}

bool EventReader::take(Event& ev, platform::TermSize shownAt) {
  while (parser_.next(ev)) {
    if (!translate(ev, shownAt)) continue;
    if (ev.code == kMouseDown) {
      int64_t now = clock_.nowUs();
      bool same = ev.col == lastPressCol_ && ev.row == lastPressRow_;
      if (same && now - lastPressUs_ <= int64_t(kDoubleClickMs) * 1000) {
        ev.code = kDoubleClick;
        lastPressUs_ = -1'000'000'000;
      } else {
        lastPressUs_ = now;
        lastPressCol_ = ev.col;
        lastPressRow_ = ev.row;
      }
    }
    return true;
  }
  return false;
}

}  // namespace screen

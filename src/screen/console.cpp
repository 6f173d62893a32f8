#include "screen/console.h"

#include <string>

#include "screen/glyphs.h"

namespace tui {

Console::Console(platform::Terminal& terminal, platform::Clock& clock, platform::Speaker* speaker)
    : terminal_(terminal),
      clock_(clock),
      speaker_(speaker ? speaker : &silent_),
      renderer_(terminal.traits()),
      parser_(terminal.traits().utf8) {}

Console::~Console() { stop(); }

void Console::start() {
  if (started_) return;
  terminal_.enter();
  size_ = terminal_.size();
  renderer_.invalidate();
  started_ = true;
}

void Console::stop() {
  if (!started_) return;
  terminal_.leave();
  started_ = false;
}

void Console::render() {
  if (!started_) return;
  std::string out = renderer_.frame(screen_, size_);
  if (!out.empty()) terminal_.write(out);
}

void Console::repaintAll() {
  size_ = terminal_.size();
  renderer_.invalidate();
}

bool Console::readInput() {
  char buf[4096];
  ssize_t n = terminal_.read(buf, sizeof buf);
  if (n < 0) throw Hangup{};
  if (n > 0) parser_.feed(buf, size_t(n));
  return n > 0;
}

// Terminal cells to screen cells; a press outside the screen is dropped, while a release or a
// drag outside is kept at the nearest edge so that it still ends what the press began.
bool Console::translate(Event& ev) {
  // Nothing of the screen is shown: no key or click may act on what cannot be seen.
  if (Renderer::tooSmall(size_)) return false;
  if (!IsMouse(ev.code)) return true;
  ev.col -= Renderer::colOffset(size_);
  ev.row -= Renderer::rowOffset(size_);
  if (TextScreen::inside(ev.col, ev.row)) return true;
  if (ev.code == kMouseUp || ev.code == kMouseDrag) {
    ev.col = ev.col < 1 ? 1 : (ev.col > kScreenCols ? kScreenCols : ev.col);
    ev.row = ev.row < 1 ? 1 : (ev.row > kScreenRows ? kScreenRows : ev.row);
    return true;
  }
  return false;
}

bool Console::takeEvent(Event& ev) {
  while (parser_.next(ev)) {
    if (!translate(ev)) continue;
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

Event Console::nextEvent() {
  Event ev;
  while (!takeEvent(ev)) {
    render();
    int64_t timeout = parser_.incomplete() ? int64_t(kEscWaitMs) * 1000 : -1;
    switch (terminal_.wait(true, timeout)) {
      case platform::WaitResult::Input:
        readInput();
        break;
      case platform::WaitResult::Resize:
        repaintAll();
        break;
      case platform::WaitResult::Timeout:
        parser_.timeout();
        break;
      case platform::WaitResult::Hangup:
        throw Hangup{};
    }
  }
  return ev;
}

int64_t Console::timelineNow() {
  int64_t now = clock_.nowUs();
  // Waking from a wait and getting here takes far less than this; a later call starts afresh.
  constexpr int64_t kSameMomentUs = 20'000;
  return now - lastDeadlineUs_ < kSameMomentUs ? lastDeadlineUs_ : now;
}

void Console::delay(int ms) { delayUntil(timelineNow() + int64_t(ms) * 1000); }

void Console::delayUntil(int64_t deadline) {
  render();
  for (int64_t left; (left = deadline - clock_.nowUs()) > 0;) {
    switch (terminal_.wait(false, left)) {
      case platform::WaitResult::Resize:
        repaintAll();
        render();
        break;
      case platform::WaitResult::Hangup:
        throw Hangup{};
      default:
        break;
    }
  }
  lastDeadlineUs_ = deadline;
}

// The beep sounds while the program goes on, so that a flood of refused keys does not queue
// a tenth of a second each; a key refused while one sounds adds none.
void Console::beep() {
  int64_t t = clock_.nowUs();
  if (t < beepEndUs_) return;
  beepEndUs_ = t + kBeepUs;
  speaker_->start(2000, t);
  speaker_->stop(beepEndUs_);
}

void Console::flushKeyboard() {
  while (readInput()) {
  }
  parser_.reset();
}

// The child's blank screen is not drawn cell by cell: the console output clears it.
void Console::handOver() { terminal_.suspend(); }

void Console::takeBack() {
  terminal_.resume();
  repaintAll();
  flushKeyboard();
}

void Console::consoleColour(uint8_t attr) {
  terminal_.write(Renderer::sgr(attr, terminal_.traits().colours));
}

void Console::consoleClear() {
  std::string out = "\x1b[H\x1b[2J";
  if (!terminal_.traits().bce) {
    // The erase left the terminal's own background: blanks in the colour, row by row.
    platform::TermSize size = terminal_.size();
    std::string blanks(size_t(size.cols), ' ');
    for (int row = 1; row <= size.rows; ++row) out += "\x1b[" + std::to_string(row) + "H" + blanks;
    out += "\x1b[H";
  }
  terminal_.write(out);
}

void Console::consoleLine(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (terminal_.traits().utf8) {
      AppendUtf8(out, PcToUnicode(uint8_t(c)));
    } else {
      NarrowGlyph g = PcToNarrow(uint8_t(c));
      out += g.decGraphics ? '?' : g.byte;
    }
  }
  out += "\r\n";
  terminal_.write(out);
}

void Console::consoleFinish() { terminal_.write("\x1b[0m\x1b[?25h"); }

}  // namespace tui

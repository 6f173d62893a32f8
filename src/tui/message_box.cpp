#include "tui/message_box.h"

#include <algorithm>
#include <cctype>

namespace tui {

MessageBox::MessageBox(Console& console, int frame, std::string title)
    : console_(console), window_(console) {
  window_.setFrame(frame);
  window_.setTitle(std::move(title));
  window_.setMovable(true);
  buttons_.push_back({"  ~O~K  ", kFinished});
}

PromptBox::PromptBox(Console& console, int frame, std::string title)
    : MessageBox(console, frame, std::move(title)) {
  prompt_ = true;
  buttons_ = {{"  ~O~K  ", kFinished}, {" ~C~ancel ", kEscaped}};
}

void PromptBox::setButton(int n, std::string text, uint16_t code) {
  if (n < 1 || n > 3) return;
  if (size_t(n) > buttons_.size()) buttons_.resize(size_t(n));
  buttons_[size_t(n - 1)].text = std::move(text);
  buttons_[size_t(n - 1)].code = code;
}

int MessageBox::textWidth() const {
  size_t w = 12;
  for (const std::string& l : lines_) w = std::max(w, l.size());
  w = std::max(w, window_.title().size() + 10);
  if (w > 80) w = 76;
  if (prompt_) {
    // The buttons' rule is about the whole box, frame included.
    size_t total = 0;
    for (const Button& b : buttons_) total += size_t(b.width());
    size_t frame = window_.frame() ? 2 : 0;
    w = std::max(w, total + buttons_.size() + 1 - frame);
  }
  return int(w);
}

int MessageBox::x1() const {
  int width = textWidth() + (window_.frame() ? 2 : 0);
  return std::max(1, (80 - width) / 2);
}

int MessageBox::y1() const {
  int height = int(lines_.size()) + 4;
  return std::max(1, (25 - height) / 2);
}

void MessageBox::layout() {
  int border = window_.frame() ? 1 : 0;
  int w = textWidth();
  int x = x1(), y = y1();
  window_.setCorners(x, y, x + w + 2 * border - 1, y + int(lines_.size()) + 4 - 1);
  int row = int(lines_.size()) + 1;
  int boxWidth = w + 2 * border;
  if (!prompt_) {
    buttons_[0].col = (boxWidth - 8) / 2;
    buttons_[0].row = row;
    return;
  }
  int total = 0;
  for (const Button& b : buttons_) total += b.width();
  int n = int(buttons_.size());
  int gap = (boxWidth - total) / (n + 1);
  int col = gap;
  for (Button& b : buttons_) {
    b.col = col;
    b.row = row;
    col += b.width() + gap;
  }
}

uint16_t MessageBox::choose(int index) {
  focus_ = index;
  for (int i = 0; i < int(buttons_.size()); ++i) buttons_[size_t(i)].draw(window_, i == focus_);
  console_.delay(100);
  window_.close();
  return buttons_[size_t(index)].code;
}

uint16_t MessageBox::show() {
  layout();
  window_.open();
  for (size_t i = 0; i < lines_.size(); ++i)
    window_.write(1, int(i) + 1, lines_[i], window_.colours().body);
  focus_ = 0;
  for (;;) {
    for (int i = 0; i < int(buttons_.size()); ++i) buttons_[size_t(i)].draw(window_, i == focus_);
    Event ev = console_.nextEvent();
    if (window_.handle(ev) == WindowAction::Closed) return kEscaped;
    int n = int(buttons_.size());
    switch (ev.code) {
      case kEnter:
        return choose(focus_);
      case kEsc:
        console_.delay(100);
        window_.close();
        return kEscaped;
      case kF10:
        if (prompt_) {
          console_.delay(100);
          window_.close();
          return kFinished;
        }
        break;
      case kTab:
        if (prompt_) focus_ = (focus_ + 1) % n;
        break;
      case kShiftTab:
        if (prompt_) focus_ = (focus_ + n - 1) % n;
        break;
      case kMouseDown:
      case kDoubleClick:
        for (int i = 0; i < n; ++i)
          if (buttons_[size_t(i)].hit(window_, ev.col, ev.row)) return choose(i);
        break;
      default:
        if (ev.code > 0 && ev.code < 256) {
          for (int i = 0; i < n; ++i) {
            char h = buttons_[size_t(i)].hotkey();
            if (h && std::tolower(uint8_t(h)) == std::tolower(int(ev.code))) return choose(i);
          }
        }
        break;
    }
  }
}

}  // namespace tui

#include "tui/message_box.h"

#include <algorithm>
#include <deque>

#include "tui/hotkey.h"

namespace tui {
namespace {

constexpr int kWidestText = screen::kScreenCols - 4;

}  // namespace

MessageBox::MessageBox(screen::Console& console, int frame, std::string title)
    : console_(console), frame_(frame), title_(std::move(title)) {
  buttons_.push_back({"  ~O~K  ", FormCode::Finished});
}

PromptBox::PromptBox(screen::Console& console, int frame, std::string title)
    : MessageBox(console, frame, std::move(title)) {
  prompt_ = true;
  buttons_ = {{"  ~O~K  ", FormCode::Finished}, {" ~C~ancel ", FormCode::Escaped}};
}

void PromptBox::setButton(int n, std::string text, FormCode code) {
  if (n < 1 || n > 3) return;
  if (size_t(n) > buttons_.size()) buttons_.resize(size_t(n));
  buttons_[size_t(n - 1)].text = std::move(text);
  buttons_[size_t(n - 1)].code = code;
}

int MessageBox::textWidth() const {
  size_t w = 12;
  for (const std::string& l : lines_) w = std::max(w, l.size());
  w = std::max(w, title_.size() + 10);
  // Too wide for the screen with its frame: 76, whose box is centred with room to spare.
  size_t frameCols = frame_ ? 2 : 0;
  if (w + frameCols > size_t(screen::kScreenCols)) w = size_t(kWidestText);
  if (prompt_) {
    // The buttons' rule is about the whole box, frame included.
    size_t total = 0;
    for (const Button& b : buttons_) total += size_t(b.width());
    w = std::max(w, total + buttons_.size() + 1 - frameCols);
  }
  return int(w);
}

int MessageBox::x1() const {
  int width = textWidth() + (frame_ ? 2 : 0);
  return std::max(1, (screen::kScreenCols - width) / 2);
}

int MessageBox::y1() const {
  int height = int(lines_.size()) + 4;
  return std::max(1, (screen::kScreenRows - height) / 2);
}

void MessageBox::layout(Window& window) {
  int border = frame_ ? 1 : 0;
  int w = textWidth();
  int x = x1(), y = y1();
  window.setCorners(x, y, x + w + 2 * border - 1, y + int(lines_.size()) + 4 - 1);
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

constexpr int kFirstButton = kFirstEndCode;  // the form's code for button 1; the next ones follow

FormCode MessageBox::show() {
  Form form(console_, *look_);
  Window& window = form.window();
  window.setFrame(frame_);
  window.setTitle(title_);
  window.setColours(colours_);
  window.setCloseIcon(closeIcon_);
  layout(window);
  TextLines text(lines_, 1);
  form.add(&text);
  std::deque<PushButton> items;  // the form holds their addresses: none may move
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const Button& b = buttons_[i];
    items.emplace_back(b.text, FormCode(kFirstButton + int(i)), b.col, b.row, true);
    form.add(&items.back());
  }
  // Tab, Shift-Tab and F10 are a prompt box's only.
  form.setControlKeys(prompt_ ? ControlKeys::All : ControlKeys::EscOnly);
  form.setClosedCode(FormCode::Escaped);
  // A screen reader hears the title, every line, and the buttons there are to choose from;
  // then the focused one, as in any form.
  form.draw();
  for (const std::string& line : lines_)
    if (std::string words = LabelSpoken(line); !words.empty()) console_.announce(words);
  if (buttons_.size() > 1) {
    std::string words = std::to_string(buttons_.size()) + " buttons:";
    for (size_t i = 0; i < buttons_.size(); ++i)
      words += (i ? ", " : " ") + LabelSpoken(buttons_[i].text);
    console_.announce(words);
  }
  FormCode code = form.run();
  if (!window.isOpen()) return FormCode::Escaped;  // the close icon: gone at once
  int chosen = uint8_t(code) >= kFirstButton ? uint8_t(code) - kFirstButton : -1;
  // The chosen button shows the focus for the moment the box stays.
  if (chosen >= 0)
    for (size_t i = 0; i < items.size(); ++i) items[i].draw(window, form.look(), int(i) == chosen);
  console_.delay(100);
  window.close();
  if (chosen >= 0) return buttons_[size_t(chosen)].code;
  return code == FormCode::Finished ? FormCode::Finished : FormCode::Escaped;
}

}  // namespace tui

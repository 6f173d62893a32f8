/*
 * Shows lines of text in a window, moves a highlight bar over those that can be chosen, and ends
 * its modal run with the chosen line's identifier. start() opens the window or takes up one left
 * open, then runModal() supplies the events, which onEvent() turns into a new highlight or a
 * verdict. Line numbers, current_ included, count from 1 and equal the line's interior row, while
 * lines_ is indexed from 0. Choosing a line leaves the window open until dispose().
 */
#include "tui/popup_menu.h"

#include "tui/look.h"

namespace tui {

void PopupMenu::addLine(std::string text) { lines_.push_back({std::move(text), 0, 0, {}, false}); }

void PopupMenu::addItem(std::string text, uint16_t id, char hotkey, std::string description) {
  // An item with an empty text or "-" cannot be chosen, whatever identifier and hotkey come with
  // it.
  bool choosable = !text.empty() && text != "-";
  lines_.push_back({std::move(text), id, hotkey, std::move(description), choosable});
}

// The ring counts from 0, hence the shift by one each way. A start of 0 stands just before the
// first line and count + 1 just after the last, so Home and End can search inwards from there.
int PopupMenu::step(int from, int dir) const {
  return 1 + StepRing(from - 1, dir, int(lines_.size()),
                      [&](int i) { return lines_[size_t(i)].choosable; });
}

void PopupMenu::openWindow() {
  size_t longest = 0;
  for (const Line& l : lines_) longest = std::max(longest, l.text.size());
  int border = frame_ ? 1 : 0;
  // Texts start at interior column 3, so the 4 leaves two blank columns on each side: a longest
  // text of 10 in a frame gives 16 columns, and 5 lines give 7 rows.
  int w = int(longest) + 4 + 2 * border, h = int(lines_.size()) + 2 * border;
  const Look& look = look_;
  window_.setCorners(col_, row_, col_ + w - 1, row_ + h - 1);
  window_.setFrame(frame_);
  window_.setTitle(title_);
  window_.setColours(
      {look.menu[kMenuFrame], look.menu[kMenuText], look.menu[kMenuTitle], look.menu[kMenuIcons]});
  window_.setCloseIcon(closeIcon_);
  window_.open();
  for (int n = 1; n <= int(lines_.size()); ++n) drawLine(n, false);
  int count = int(lines_.size());
  // An initial line outside the menu gives way to the first choosable one, and one that cannot be
  // chosen to the next that can.
  if (current_ < 1 || current_ > count) current_ = step(0, 1);
  if (!lines_[size_t(current_ - 1)].choosable) current_ = step(current_, 1);
  drawLine(current_, true);
  speak();
}

// A screen reader hears the highlighted line and what it does.
void PopupMenu::speak() {
  const Line& l = lines_[size_t(current_ - 1)];
  console_.announce(l.text);
  console_.announce(l.description);
}

// The first letter of the highlighted line.
Spot PopupMenu::focus() {
  if (!window_.isOpen() || current_ < 1) return {};
  int col = 3 + LeadingBlanks(lines_[size_t(current_ - 1)].text);
  return {window_.left() + std::min(col, window_.width()) - 1, window_.top() + current_ - 1};
}

void PopupMenu::drawLine(int n, bool lit) {
  const Line& l = lines_[size_t(n - 1)];
  const Look& look = look_;
  if (l.text == "-") {
    int row = window_.top() + n - 1;
    uint8_t a = look.menu[kMenuFrame];
    screen::TextScreen& s = console_.screen();
    for (int c = window_.x1() + 1; c < window_.x2(); ++c) s.put(c, row, 196, a);
    if (frame_) {
      s.put(window_.x1(), row, 195, a);
      s.put(window_.x2(), row, 180, a);
    }
    return;
  }
  uint8_t text = !l.choosable ? look.menu[kMenuDisabled]
                 : lit        ? look.menu[kMenuBarText]
                              : look.menu[kMenuText];
  window_.write(3, n, l.text, text);
  if (l.choosable && l.hotkey) {
    size_t at = l.text.find(l.hotkey);
    // The hotkey is looked for as given first, then as a capital; if the text has neither, no
    // letter is coloured.
    if (at == std::string::npos) at = l.text.find(char(std::toupper(uint8_t(l.hotkey))));
    if (at != std::string::npos)
      window_.write(3 + int(at), n, std::string(1, l.text[at]),
                    lit ? look.menu[kMenuBarHotkey] : look.menu[kMenuHotkey]);
  }
}

void PopupMenu::describe(bool show) {
  if (!descRow_) return;
  // Hiding writes as many blanks as the current description is long, so it has to come before
  // current_ changes.
  const std::string& d = lines_[size_t(current_ - 1)].description;
  console_.screen().writeChars(descCol_, descRow_, show ? d : std::string(d.size(), ' '));
}

void PopupMenu::highlight(int n) {
  if (n == current_) return;
  describe(false);
  drawLine(current_, false);
  current_ = n;
  drawLine(current_, true);
  describe(true);
  speak();
}

int PopupMenu::lineAt(int col, int row) const {
  if (!window_.inInterior(col, row)) return 0;
  int n = row - window_.top() + 1;
  return lines_[size_t(n - 1)].choosable ? n : 0;
}

bool PopupMenu::start() {
  if (lines_.empty()) return false;
  // Back in a menu left open: the screen reader hears where it stands again.
  if (!window_.isOpen())
    openWindow();
  else
    speak();
  describe(true);
  // A release chooses only after a press on a line in this run, so one left over from an earlier
  // press does nothing.
  tracking_ = false;
  return true;
}

uint16_t PopupMenu::activate() { return start() ? runModal() : 0; }

Verdict PopupMenu::onClosed() {
  describe(false);
  return Verdict::done(0);
}

Verdict PopupMenu::choose(int n) {
  highlight(n);
  describe(false);
  return Verdict::done(lines_[size_t(n - 1)].id);
}

Verdict PopupMenu::onEvent(const screen::Event& ev) {
  int n;
  switch (ev.code) {
    case screen::kDown:
      highlight(step(current_, 1));
      break;
    case screen::kUp:
      highlight(step(current_, -1));
      break;
    case screen::kHome:
      highlight(step(0, 1));
      break;
    case screen::kEnd:
      highlight(step(int(lines_.size()) + 1, -1));
      break;
    case screen::kEnter:
      return choose(current_);
    case screen::kEsc:
      if (!escAllowed_) return Verdict::carryOn();
      describe(false);
      return Verdict::done(0);
    case screen::kMouseDown:
    case screen::kDoubleClick:
      n = lineAt(ev.col, ev.row);
      if (n) {
        highlight(n);
        tracking_ = true;
      }
      break;
    case screen::kMouseDrag:
      // Dragging over a separator or off the menu leaves the bar where it is, and the release then
      // chooses that last highlighted line.
      n = tracking_ ? lineAt(ev.col, ev.row) : 0;
      if (n) highlight(n);
      break;
    case screen::kMouseUp:
      if (tracking_) return choose(current_);
      break;
    default:
      if (ev.code == helpKey_ && help_) {
        help_(lines_[size_t(current_ - 1)].id);
        speak();
        break;
      }
      // With a hotkey used twice, the first choosable line that has it wins.
      for (int i = 1; i <= int(lines_.size()); ++i) {
        const Line& l = lines_[size_t(i - 1)];
        if (l.choosable && IsHotkey(l.hotkey, ev.code)) return choose(i);
      }
      return Verdict::carryOn();
  }
  return Verdict::carryOn();
}

}  // namespace tui

#include "tui/form.h"

#include "tui/focus_ring.h"
#include "tui/hotkey.h"

namespace tui {

uint8_t ControlKeysItem::hotKey(uint16_t key) const {
  switch (key) {
    case screen::kF10:
      return kActFinished;
    case screen::kTab:
      return kActNext;
    case screen::kShiftTab:
      return kActPrevious;
    case screen::kEsc:
      return kActEscaped;
    default:
      return kActNone;
  }
}

uint8_t PushButton::key(Form&, screen::Event& ev) {
  return ev.code == screen::kEnter ? uint8_t(button_.code) : uint8_t(kActNone);
}

uint8_t PushButton::hotKey(uint16_t key) const {
  return letterChooses_ && IsHotkey(button_.hotkey(), key) ? uint8_t(button_.code)
                                                           : uint8_t(kActNone);
}

uint8_t FormItem::moveKey(Form& form, uint16_t key, const std::function<bool(uint16_t)>& act) {
  if (key == screen::kEnter) return kActNext;
  if (act(key)) draw(form.window(), form.look(), true);
  return kActNone;
}

void TextLines::draw(Window& w, const Look&, bool) {
  for (size_t i = 0; i < lines_.size(); ++i) w.write(1, row_ + int(i), lines_[i], w.colours().body);
}

Form::Form(screen::Console& console, const Look& look) : WindowView(console), look_(look) {
  window_.setMovable(true);
}

void Form::draw() {
  window_.open();
  redraw();
}

void Form::redraw() {
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->draw(window_, look_, int(i) == focus_);
}

void Form::showHelp(FormItem* item, bool on) {
  if (!item || item->help.empty()) return;
  window_.write(item->helpCol, item->helpRow, on ? item->help : std::string(item->help.size(), ' '),
                window_.colours().body);
}

int Form::step(int dir) const {
  return StepRing(focus_, dir, int(items_.size()),
                  [&](int i) { return items_[size_t(i)]->focusable(); });
}

void Form::moveFocus(int to) {
  if (to == focus_) return;
  if (focus_ >= 0) {
    showHelp(items_[size_t(focus_)], false);
    items_[size_t(focus_)]->draw(window_, look_, false);
  }
  focus_ = to;
  FormItem* item = items_[size_t(focus_)];
  item->enter();
  item->draw(window_, look_, true);
  showHelp(item, true);
}

uint8_t Form::run() {
  if (!window_.isOpen()) draw();
  if (focus_ < 0) {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i]->focusable()) {
        moveFocus(int(i));
        break;
      }
  }
  if (focus_ < 0) return kActEscaped;
  redraw();
  showHelp(focused(), true);
  return uint8_t(runModal());
}

// Window frame events never reach the items.
Verdict Form::onClosed() { return closedCode_ ? Verdict::done(closedCode_) : Verdict::used(); }

Verdict Form::onEvent(const screen::Event& event) {
  screen::Event ev = event;
  if (keyHook_) {
    uint8_t col = uint8_t(ev.col), row = uint8_t(ev.row);
    uint16_t id = focused()->id;
    uint8_t a = keyHook_(ev.code, col, row, id);
    if (EndsForm(a)) return Verdict::done(a);
    if (a == kActRedraw) redraw();
  }
  if (ev.code == screen::kNoKey) return Verdict::ignored();
  if (helpHook_ && ev.code == helpKey_) {
    helpHook_(focused()->id);
    return Verdict::used();
  }
  // A hot key of an item: Esc at once; the others only once the focused item lets go.
  uint8_t hot = kActNone;
  for (FormItem* item : items_)
    if ((hot = item->hotKey(ev.code)) != kActNone) break;
  if (hot == kActEscaped) return Verdict::done(hot);
  if (hot != kActNone) {
    if (!focused()->canLeave(*this)) return Verdict::used();
    if (EndsForm(hot)) return Verdict::done(hot);
    if (hot == kActNext || hot == kActPrevious) moveFocus(step(hot == kActNext ? 1 : -1));
    return Verdict::used();
  }
  uint8_t a = kActNone;
  bool wheel = ev.code == screen::kWheelUp || ev.code == screen::kWheelDown;
  if (ev.code == screen::kMouseDown || ev.code == screen::kDoubleClick || wheel) {
    int target = -1;
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i]->focusable() && items_[i]->hit(window_, ev.col, ev.row)) target = int(i);
    // The wheel turns the item under the pointer, else the focused one.
    if (target < 0 && !wheel) return Verdict::ignored();
    if (target >= 0 && target != focus_) {
      if (!focused()->canLeave(*this)) return Verdict::used();
      moveFocus(target);
    }
    a = wheel ? focused()->key(*this, ev) : focused()->click(*this, ev);
  } else {
    a = focused()->key(*this, ev);
  }
  if (EndsForm(a)) return Verdict::done(a);
  if (a == kActRedraw) redraw();
  if ((a == kActNext || a == kActPrevious) && focused()->canLeave(*this))
    moveFocus(step(a == kActNext ? 1 : -1));
  return Verdict::used();
}

}  // namespace tui

/*
 * Passes each event through the key hook, the form's own keys and the items' hot keys, and then to
 * the item under the mouse or the one with the focus. The answers are FormCodes, which follow()
 * turns into an ending, a redraw or a move of the focus. focus_ is an index into items_, -1 until
 * start() finds an item that can take it. end() stores the code in ended_, where run() picks it up
 * once the modal loop is over.
 */
#include "tui/form.h"

#include "tui/focus_ring.h"
#include "tui/hotkey.h"

namespace tui {

FormCode PushButton::key(Form&, screen::Event& ev) {
  return ev.code == screen::kEnter ? button_.code : FormCode::None;
}

// The first letter of its label.
Spot PushButton::spot(const Window& w) const {
  // Interior columns count from 1: a button at column 5 showing "  OK  " gives column 7, the O,
  // which is left() + 6 on the screen.
  int col = button_.col + LeadingBlanks(button_.shown());
  return {w.left() + col - 1, w.top() + button_.row - 1};
}

std::string PushButton::spoken() const { return LabelSpoken(button_.text) + " button"; }

FormCode PushButton::hotKey(uint16_t key) const {
  return letterChooses_ && IsHotkey(button_.hotkey(), key) ? button_.code : FormCode::None;
}

FormCode FormItem::moveKey(Form& form, uint16_t key, const std::function<bool(uint16_t)>& act) {
  if (key == screen::kEnter) return FormCode::Next;
  if (act(key)) draw(form.window(), form.look(), true);
  return FormCode::None;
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
  // The help is erased with as many blanks as it has characters, so a text made shorter while it
  // is shown would leave its tail behind.
  window_.write(item->helpCol, item->helpRow, on ? item->help : std::string(item->help.size(), ' '),
                window_.colours().body);
}

int Form::step(int dir) const {
  // With three items and the focus on the last, a step forward tries 0, 1 and then 2 itself; if
  // only 2 can take it, moveFocus() has nothing to do.
  return StepRing(focus_, dir, int(items_.size()),
                  [&](int i) { return items_[size_t(i)]->focusable(); });
}

// Does not ask canLeave() itself: follow() and handle() do so before calling it, and start() calls
// it only while no item has the focus.
void Form::moveFocus(int to) {
  if (to == focus_) return;
  if (focus_ >= 0) {
    showHelp(items_[size_t(focus_)], false);
    items_[size_t(focus_)]->draw(window_, look_, false);
  }
  focus_ = to;
  FormItem* item = items_[size_t(focus_)];
  // enter() comes before the drawing, so that the item is shown in the state it has just reset
  // itself to.
  item->enter();
  item->draw(window_, look_, true);
  showHelp(item, true);
}

bool Form::start() {
  if (!window_.isOpen()) draw();
  if (focus_ < 0) {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i]->focusable()) {
        moveFocus(int(i));
        break;
      }
  }
  return focus_ >= 0;
}

FormCode Form::run() {
  start();
  // The window may still be open from an earlier run with its items changed since, so they are all
  // drawn again.
  redraw();
  showHelp(focused(), true);
  // No item has index -1, so the focused item is announced at the start of every run, even if its
  // words are the same as last time.
  spokenItem_ = -1;
  speakFocus();
  ended_ = FormCode::None;
  runModal();
  return ended_;
}

Verdict Form::end(FormCode code) {
  ended_ = code;
  return Verdict::done(uint16_t(code));
}

// Window frame events never reach the items.
Verdict Form::onClosed() {
  // Like Esc, the close icon ends the form without asking canLeave().
  return closedCode_ != FormCode::None ? end(closedCode_) : Verdict::carryOn();
}

FormCode Form::controlKey(uint16_t key) const {
  if (key == screen::kEsc) return FormCode::Escaped;
  // Tab and F10 then go on to the items like other keys.
  if (controlKeys_ == ControlKeys::EscOnly) return FormCode::None;
  switch (key) {
    case screen::kF10:
      return FormCode::Finished;
    case screen::kTab:
      return FormCode::Next;
    case screen::kShiftTab:
      return FormCode::Previous;
    default:
      return FormCode::None;
  }
}

bool Form::focusCanLeave() { return !focused() || focused()->canLeave(*this); }

Verdict Form::follow(FormCode code) {
  // An ending that comes from an item's key() or click() is not held up by canLeave(); F10 and hot
  // keys have passed that check in handle().
  if (EndsForm(code)) return end(code);
  if (code == FormCode::Redraw) redraw();
  // Asked here because a Next from an item, as Enter gives, has not been through handle()'s check;
  // Tab has.
  if ((code == FormCode::Next || code == FormCode::Previous) && focused() &&
      focused()->canLeave(*this))
    moveFocus(step(code == FormCode::Next ? 1 : -1));
  return Verdict::carryOn();
}

Spot Form::focus() { return focused() && window_.isOpen() ? focused()->spot(window_) : Spot{}; }

void Form::speakFocus() {
  if (!focused()) return;
  std::string words = focused()->spoken();
  // Both are compared, since two items can say the same words and one item's words change as it is
  // edited.
  if (focus_ == spokenItem_ && words == spoken_) return;
  spokenItem_ = focus_;
  spoken_ = words;
  if (!words.empty()) console_.announce(words);
}

Verdict Form::onEvent(const screen::Event& event) {
  Verdict v = handle(event);
  if (!v.isDone) speakFocus();
  return v;
}

Verdict Form::handle(const screen::Event& event) {
  screen::Event ev = event;
  if (keyHook_) {
    // The hook gets a copy it may alter. Next and Previous from it have no effect; to move the
    // focus it can turn the event into a Tab.
    FormCode a = keyHook_(ev, focused());
    if (EndsForm(a)) return end(a);
    if (a == FormCode::Redraw) redraw();
  }
  if (ev.code == screen::kNoKey) return Verdict::carryOn();
  // The form's own keys, then the hot keys of its items: Esc at once; the others only once the
  // focused item lets go.
  FormCode hot = controlKey(ev.code);
  // Hot keys come before the focused item's key(), so a button's letter is taken even while a
  // field is being typed in. The first item to answer wins.
  for (size_t i = 0; hot == FormCode::None && i < items_.size(); ++i)
    hot = items_[i]->hotKey(ev.code);
  if (hot == FormCode::Escaped) return end(hot);
  if (hot != FormCode::None) return focusCanLeave() ? follow(hot) : Verdict::carryOn();
  bool wheel = ev.code == screen::kWheelUp || ev.code == screen::kWheelDown;
  if (ev.code == screen::kMouseDown || ev.code == screen::kDoubleClick || wheel) {
    int target = -1;
    // There is no break, so where items overlap the last one wins, the one redraw() draws last.
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i]->focusable() && items_[i]->hit(window_, ev.col, ev.row)) target = int(i);
    // The wheel turns the item under the pointer, else the focused one.
    if (target < 0 && (!wheel || !focused())) return Verdict::carryOn();
    if (target >= 0 && target != focus_) {
      if (!focusCanLeave()) return Verdict::carryOn();
      moveFocus(target);
    }
    // Some item has the focus by now: the target, or, for a wheel that hit nothing, the one that
    // had it before.
    return follow(wheel ? focused()->key(*this, ev) : focused()->click(*this, ev));
  }
  return focused() ? follow(focused()->key(*this, ev)) : Verdict::carryOn();
}

}  // namespace tui

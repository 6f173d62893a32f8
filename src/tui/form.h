// A form: a box window holding items in tab order, run until an item or the key hook ends it.
// Action codes: 1 next item, 2 previous item, 3 finished, 4 escaped, 5 redraw, 9-17 end the form
// with that code; anything else lets the form carry on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screen/console.h"
#include "tui/button.h"
#include "tui/look.h"
#include "tui/modal.h"
#include "tui/window.h"
#include "tui/window_view.h"

namespace tui {

enum Action : uint8_t {
  kActNone = 0,
  kActNext = 1,
  kActPrevious = 2,
  kActFinished = 3,
  kActEscaped = 4,
  kActRedraw = 5,
};
inline bool EndsForm(uint8_t a) {
  return a == kActFinished || a == kActEscaped || (a >= 9 && a <= 17);
}

class Form;

class FormItem {
 public:
  virtual ~FormItem() = default;
  virtual bool focusable() const { return true; }
  virtual void draw(Window& w, const Look& look, bool focused) = 0;
  // A key for the focused item; returns an action code.
  virtual uint8_t key(Form&, screen::Event&) { return kActNone; }
  // Whether a screen cell belongs to the item; a click there goes to click().
  virtual bool hit(const Window&, int, int) const { return false; }
  virtual uint8_t click(Form&, const screen::Event&) { return kActNone; }
  // The focused item may refuse to be left.
  virtual bool canLeave(Form&) { return true; }
  // Called when the item gets the focus.
  virtual void enter() {}
  // The action of a key that belongs to the item wherever the focus is; kActNone for none.
  virtual uint8_t hotKey(uint16_t) const { return kActNone; }

  void setHelp(std::string text, int col, int row) {
    help = std::move(text), helpCol = col, helpRow = row;
  }

  uint16_t id = 0;
  std::string help;  // written at helpCol, helpRow while the item has the focus
  int helpCol = 1, helpRow = 1;

 protected:
  // The keys of an item that only moves what it shows: Enter moves on to the next item, and a
  // key that act takes draws the item again with the focus.
  uint8_t moveKey(Form& form, uint16_t key, const std::function<bool(uint16_t)>& act);
};

// The keys that work everywhere in the form: F10, Tab, Shift-Tab and Esc.
class ControlKeysItem : public FormItem {
 public:
  bool focusable() const override { return false; }
  void draw(Window&, const Look&, bool) override {}
  uint8_t hotKey(uint16_t key) const override;
};

class PushButton : public FormItem {
 public:
  // With letterChooses, the hotkey letter chooses the button wherever the focus is.
  PushButton(std::string text, uint16_t code, int col, int row, bool letterChooses = false)
      : button_{std::move(text), code, col, row}, letterChooses_(letterChooses) {}
  void draw(Window& w, const Look& look, bool focused) override { button_.draw(w, look, focused); }
  uint8_t key(Form&, screen::Event& ev) override;
  bool hit(const Window& w, int col, int row) const override { return button_.hit(w, col, row); }
  uint8_t click(Form&, const screen::Event&) override { return uint8_t(button_.code); }
  uint8_t hotKey(uint16_t key) const override;

 private:
  Button button_;
  bool letterChooses_;
};

// Lines of text in the body colour, from interior column 1 of a row on.
class TextLines : public FormItem {
 public:
  TextLines(const std::vector<std::string>& lines, int row) : lines_(lines), row_(row) {}
  bool focusable() const override { return false; }
  void draw(Window& w, const Look&, bool) override;

 private:
  const std::vector<std::string>& lines_;
  int row_;
};

class Form : private WindowView {
 public:
  // The hook sees every event first: the key (which it may change), the mouse cell and the
  // focused item's id; it returns an action code.
  using KeyHook = std::function<uint8_t(uint16_t& key, uint8_t& col, uint8_t& row, uint16_t& id)>;
  using HelpHook = std::function<void(uint16_t id)>;

  // The look gives the items their colours; it lives as long as the form.
  explicit Form(screen::Console& console, const Look& look = DefaultLook());
  using WindowView::console;
  using WindowView::window;
  const Look& look() const { return look_; }
  void add(FormItem* item) { items_.push_back(item); }
  void setKeyHook(KeyHook hook) { keyHook_ = std::move(hook); }
  void setHelpHook(HelpHook hook, uint16_t key) { helpHook_ = std::move(hook), helpKey_ = key; }
  // A click on the window's close icon ends the form with this code (0: the form carries on).
  void setClosedCode(uint8_t code) { closedCode_ = code; }

  // Opens the window and draws every item.
  void draw();
  // Runs until the form ends and returns the code; a later run keeps the focus where it was.
  uint8_t run();
  FormItem* focused() { return focus_ < 0 ? nullptr : items_[size_t(focus_)]; }
  void redraw();

 private:
  void moveFocus(int to);
  int step(int dir) const;
  void showHelp(FormItem* item, bool on);
  Verdict onEvent(const screen::Event& ev) override;
  Verdict onClosed() override;

  const Look& look_;
  std::vector<FormItem*> items_;
  KeyHook keyHook_;
  HelpHook helpHook_;
  uint16_t helpKey_ = 0;
  uint8_t closedCode_ = 0;
  int focus_ = -1;
};

}  // namespace tui

// A form: a box window holding items in tab order, run until an item, the key hook or one of
// its own keys ends it with a FormCode.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screen/console.h"
#include "tui/button.h"
#include "tui/form_code.h"
#include "tui/look.h"
#include "tui/modal.h"
#include "tui/window.h"
#include "tui/window_view.h"

namespace tui {

class Form;

class FormItem {
 public:
  virtual ~FormItem() = default;
  // Where the cursor stands while the item has the focus (a screen cell), and what a screen
  // reader hears of it then: its label and its value.
  virtual Spot spot(const Window&) const { return {}; }
  virtual std::string spoken() const { return {}; }
  virtual bool focusable() const { return true; }
  virtual void draw(Window& w, const Look& look, bool focused) = 0;
  // A key for the focused item.
  virtual FormCode key(Form&, screen::Event&) { return FormCode::None; }
  // Whether a screen cell belongs to the item; a click there goes to click().
  virtual bool hit(const Window&, int, int) const { return false; }
  virtual FormCode click(Form&, const screen::Event&) { return FormCode::None; }
  // The focused item may refuse to be left.
  virtual bool canLeave(Form&) { return true; }
  // Called when the item gets the focus.
  virtual void enter() {}
  // What a key that belongs to the item wherever the focus is asks; None for none.
  virtual FormCode hotKey(uint16_t) const { return FormCode::None; }

  void setHelp(std::string text, int col, int row) {
    help = std::move(text), helpCol = col, helpRow = row;
  }

  std::string help;  // written at helpCol, helpRow while the item has the focus
  int helpCol = 1, helpRow = 1;

 protected:
  // The keys of an item that only moves what it shows: Enter moves on to the next item, and a
  // key that act takes draws the item again with the focus.
  FormCode moveKey(Form& form, uint16_t key, const std::function<bool(uint16_t)>& act);
};

class PushButton : public FormItem {
 public:
  // With letterChooses, the hotkey letter chooses the button wherever the focus is.
  PushButton(std::string text, FormCode code, int col, int row, bool letterChooses = false)
      : button_{std::move(text), code, col, row}, letterChooses_(letterChooses) {}
  void draw(Window& w, const Look& look, bool focused) override { button_.draw(w, look, focused); }
  FormCode key(Form&, screen::Event& ev) override;
  bool hit(const Window& w, int col, int row) const override { return button_.hit(w, col, row); }
  FormCode click(Form&, const screen::Event&) override { return button_.code; }
  FormCode hotKey(uint16_t key) const override;
  Spot spot(const Window& w) const override;
  std::string spoken() const override;

 private:
  Button button_;
  bool letterChooses_;
};

// Lines of text in the body colour, from interior column 1 of a row on.
class TextLines : public FormItem {
 public:
  TextLines(std::vector<std::string> lines, int row) : lines_(std::move(lines)), row_(row) {}
  bool focusable() const override { return false; }
  void draw(Window& w, const Look&, bool) override;

 private:
  std::vector<std::string> lines_;
  int row_;
};

// The keys a form answers itself, before its items: F10 finishes, Tab and Shift-Tab move the
// focus, Esc escapes. A plain message box takes only Esc.
enum class ControlKeys { All, EscOnly };

class Form : public WindowView {
 public:
  // The hook sees every event first, with the focused item (none in a form with nothing to
  // focus). It may change the event (kNoKey: nothing more is done with it) and says what the
  // form does: a code that ends it, Redraw, or None to go on.
  using KeyHook = std::function<FormCode(screen::Event& event, const FormItem* focused)>;

  // The look gives the items their colours; it lives as long as the form.
  explicit Form(screen::Console& console, const Look& look = DefaultLook());
  const Look& look() const { return look_; }
  // The items belong to the caller and outlive the form's runs.
  void add(FormItem* item) { items_.push_back(item); }
  void setKeyHook(KeyHook hook) { keyHook_ = std::move(hook); }
  void setControlKeys(ControlKeys keys) { controlKeys_ = keys; }
  // A click on the window's close icon ends the form with this code (None: it carries on).
  void setClosedCode(FormCode code) { closedCode_ = code; }

  // Opens the window and draws every item.
  void draw();
  // Draws the form if it is not open and gives the first item that can take it the focus,
  // where no item has it yet: what run() does before it reads an event. False when no item can
  // take the focus; such a form still runs, answering its own keys and its items' hot keys.
  bool start();
  // Runs until the form ends and returns the code; a later run keeps the focus where it was.
  FormCode run();
  // The item with the focus, or none.
  FormItem* focused() { return focus_ < 0 ? nullptr : items_[size_t(focus_)]; }
  void redraw();

  Verdict onEvent(const screen::Event& ev) override;
  Verdict onClosed() override;
  Spot focus() override;

 private:
  Verdict handle(const screen::Event& ev);
  // A screen reader hears the focused item when it or what it says changes.
  void speakFocus();
  FormCode controlKey(uint16_t key) const;
  // Carries out what an item asked: moves the focus, redraws, or ends the form.
  Verdict follow(FormCode code);
  // Whether the focus may go elsewhere (no item has it, or the item lets go).
  bool focusCanLeave();
  // The form ends with the code, which run() returns as it is.
  Verdict end(FormCode code);
  void moveFocus(int to);
  int step(int dir) const;
  void showHelp(FormItem* item, bool on);

  const Look& look_;
  std::vector<FormItem*> items_;
  KeyHook keyHook_;
  ControlKeys controlKeys_ = ControlKeys::All;
  FormCode closedCode_ = FormCode::None;
  int focus_ = -1;
  int spokenItem_ = -1;
  std::string spoken_;
  FormCode ended_ = FormCode::None;
};

}  // namespace tui

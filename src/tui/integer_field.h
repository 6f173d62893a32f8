// A whole-number entry field with a label and a range. The first printable key after it gets
// the focus replaces the old text; a key it cannot take sounds the error beep.
#pragma once

#include <string>

#include "tui/form.h"

namespace tui {

class IntegerField : public FormItem {
 public:
  IntegerField(int col, int row, int width, long low, long high);
  void setLabel(std::string text, int col, int row) {
    label_ = std::move(text), labelCol_ = col, labelRow_ = row;
  }
  void setValue(long v) { text_ = std::to_string(v), cursor_ = 0; }
  void setReplaceOnFirstKey(bool on) { replaceFirst_ = on; }
  // The text as a number: 0 when it holds no digit.
  long value() const;
  const std::string& text() const { return text_; }

  void draw(Window& w, const Look& look, bool focused) override;
  FormCode key(Form& form, screen::Event& ev) override;
  bool hit(const Window& w, int col, int row) const override;
  FormCode click(Form&, const screen::Event&) override { return FormCode::None; }
  bool canLeave(Form& form) override;
  void enter() override;
  Spot spot(const Window& w) const override;
  std::string spoken() const override;

 private:
  bool valid() const;

  int col_, row_, width_;
  long low_, high_;
  std::string label_;
  int labelCol_ = 0, labelRow_ = 0;
  std::string text_;
  int cursor_ = 0;
  bool insert_ = false;
  bool replaceFirst_ = false;
  bool fresh_ = false;  // no printable key typed since the field got the focus
};

}  // namespace tui

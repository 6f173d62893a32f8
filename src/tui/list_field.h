// A form's list field: a title line over a boxed list of texts with a highlighted row and, while
// focused, a scroll bar in its last inner column. Text between "~" marks is highlighted.
#pragma once

#include <string>

#include "tui/form.h"
#include "tui/scroll_bar.h"
#include "tui/string_list.h"

namespace tui {

class ListField : public FormItem {
 public:
  // The field's box, title row included: col, row, width and height.
  ListField(int col, int row, int width, int height, std::string title, StringList& list);
  int32_t current() const { return list_.count() > 0 ? cur_ + 1 : 0; }  // from 1; 0 when empty

  void draw(Window& w, const Look& look, bool focused) override;
  FormCode key(Form& form, screen::Event& ev) override;
  bool hit(const Window& w, int col, int row) const override;
  FormCode click(Form& form, const screen::Event& ev) override;
  Spot spot(const Window& w) const override;
  std::string spoken() const override;

 private:
  int visible() const { return height_ - 3; }
  // The scroll bar, in the column before the frame's right side; in use once the list fills
  // the field.
  void placeBar(const Window& w);
  bool barInUse() const;
  void moveTo(int32_t i);
  void drawRow(Window& w, const Look& look, int n, bool focused);

  int col_, row_, width_, height_;
  std::string title_;
  StringList& list_;
  int32_t first_ = 0, cur_ = 0;
  ScrollBar bar_;
};

}  // namespace tui

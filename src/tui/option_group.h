// A boxed group of choices: a title row, a frame (double while focused), one choice per row
// marked "(∙)" when selected, and a cursor bar that Up and Down move and Space selects under.
#pragma once

#include <string>
#include <vector>

#include "tui/form.h"

namespace tui {

class OptionGroup : public FormItem {
 public:
  // The group's box, title row included: columns col1-col2, rows row1-row2.
  OptionGroup(int col1, int row1, int col2, int row2, std::string title);
  void addChoice(std::string text) { choices_.push_back(std::move(text)); }
  void select(int n) { selected_ = bar_ = n; }
  int selected() const { return selected_; }  // from 0

  void draw(Window& w, const Look& look, bool focused) override;
  FormCode key(Form& form, screen::Event& ev) override;
  bool hit(const Window& w, int col, int row) const override;
  FormCode click(Form& form, const screen::Event& ev) override;
  void enter() override { bar_ = selected_; }
  Spot spot(const Window& w) const override;
  std::string spoken() const override;

 private:
  int col1_, row1_, col2_, row2_;
  std::string title_;
  std::vector<std::string> choices_;
  int selected_ = 0;
  int bar_ = 0;
};

}  // namespace tui

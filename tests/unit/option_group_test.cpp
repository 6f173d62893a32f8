// The option group on its own, in a form of its own.
#include "tui/option_group.h"

#include "widget_fixture.h"

namespace {

// The frame starts on row 8, one below the top of the box, so the choices lie on rows 9-11: choice
// n, counted from 0, is on row 9 + n. The group is added before the button and so has the focus
// when a test begins.
class OptionGroupTest : public WidgetTest {
 protected:
  // The group's box at interior 2-11, rows 2-7 of a window at 21-50, 5-14: screen 23-32, 7-12.
  OptionGroupTest() : form(console, look), group(2, 2, 11, 7, " Annoy! ") {
    form.window().set({.x1 = 21, .y1 = 5, .x2 = 50, .y2 = 14, .closeIcon = false});
    for (const char* c : {"On", "Off", "Maybe"}) group.addChoice(c);
    form.add(&group);
    form.add(&other);
  }
  void SetUp() override {
    WidgetTest::SetUp();
    ASSERT_TRUE(form.start());
  }
  // The row of the screen whose choice shows the focused colour, 0 for none.
  int barRow() {
    // Column 24 is the first one inside the frame. An unfocused group shows no bar, so a result of
    // 0 also tells that the focus has gone.
    for (int r = 9; r <= 11; ++r)
      if (attr(24, r) == look.form[tui::kFormChoices][tui::kFocused]) return r;
    return 0;
  }

  tui::Form form;
  tui::OptionGroup group;
  tui::PushButton other{" Other ", tui::FormCode::Finished, 15, 8};
};

TEST_F(OptionGroupTest, TheBarMovesAndSpaceSelectsUnderIt) {
  struct Step {
    uint16_t key;
    int bar, selected;
  };
  // The bar wraps at both ends while the selection stays at choice 0; Space then selects choice 2
  // on row 11, and a key without a use changes neither.
  const Step steps[] = {{screen::kDown, 10, 0}, {screen::kDown, 11, 0},  {screen::kDown, 9, 0},
                        {screen::kUp, 11, 0},   {screen::kSpace, 11, 2}, {'x', 11, 2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(key(form, s.key), tui::Verdict::carryOn());
    EXPECT_EQ(barRow(), s.bar);
    EXPECT_EQ(group.selected(), s.selected);
  }
  // Eight columns lie inside the frame: the mark and its blank take four, so Maybe is cut to four
  // letters.
  EXPECT_EQ(text(11, 24, 31), "(∙) Mayb");
  EXPECT_EQ(text(9, 24, 31), "( ) On  ");
}

TEST_F(OptionGroupTest, EnterMovesOnAndTheBarComesBackToTheSelection) {
  key(form, screen::kDown);
  // Enter leaves the group without selecting: the bar stood on choice 1, yet choice 0 is still the
  // selected one below.
  EXPECT_EQ(key(form, screen::kEnter), tui::Verdict::carryOn());
  EXPECT_EQ(barRow(), 0) << "the group lost the focus";
  EXPECT_EQ(text(8, 23, 23), "┌") << "single-framed again";
  key(form, screen::kTab);
  EXPECT_EQ(barRow(), 9) << "on the selected choice, not where the bar was";
}

TEST_F(OptionGroupTest, AClickSelectsAChoiceAndFocusesTheGroup) {
  key(form, screen::kTab);
  EXPECT_EQ(click(form, 26, 10), tui::Verdict::carryOn());
  EXPECT_EQ(group.selected(), 1);
  EXPECT_EQ(barRow(), 10);
  click(form, 23, 10);  // the frame: no choice
  EXPECT_EQ(group.selected(), 1);
}

TEST_F(OptionGroupTest, WhatItDrawsFocusedAndNot) {
  EXPECT_TRUE(pictures::Matches(screen(), "option_group_focused"));
  key(form, screen::kTab);
  EXPECT_EQ(text(8, 23, 32), "┌────────┐");
  EXPECT_EQ(text(12, 23, 32), "└────────┘");
  EXPECT_EQ(attr(24, 9), look.form[tui::kFormChoices][tui::kUnfocused]);
}

}  // namespace

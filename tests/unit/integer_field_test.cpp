// The whole-number field on its own, in a form of its own.
#include "tui/integer_field.h"

#include "widget_fixture.h"

namespace {

// Interior places count from the window's corner at 21, 5, so the field covers screen columns
// 37-38 of row 7 and its label columns 26-34. text() takes the row first, while attr() and click()
// take the column first.
class IntegerFieldTest : public WidgetTest {
 protected:
  // The field at interior 16-17 of row 2, its label before it; the window at 21-50, 5-10.
  IntegerFieldTest() : form(console, look), field(16, 2, 2, 5, 30) {
    form.window().set({.x1 = 21, .y1 = 5, .x2 = 50, .y2 = 10, .closeIcon = false});
    field.setLabel("Duration:", 5, 2);
    field.setValue(15);
    field.setReplaceOnFirstKey(true);
    form.add(&field);
    form.add(&other);
  }
  void SetUp() override {
    WidgetTest::SetUp();
    ASSERT_TRUE(form.start());
  }
  void type(const std::vector<uint16_t>& keys) {
    for (uint16_t k : keys) key(form, k);
  }
  std::string shown() { return text(7, 37, 38); }
  // Any recorded speaker change counts as a beep, so a test has to empty the list before the keys
  // it wants to judge.
  bool beeped() const { return !speaker.changes.empty(); }

  tui::Form form;
  tui::IntegerField field;
  tui::PushButton other{" Other ", tui::FormCode::Finished, 5, 4};
};

// The range of 5 to 30 is not applied key by key: 2 and 1 stand as values here, and the check
// comes when the field is left.
TEST_F(IntegerFieldTest, Editing) {
  using namespace screen;
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    const char* text;
    long value;
    bool beep;
  };
  // In the Backspace and Del case 12 is typed, Left puts the cursor on the 2, Backspace leaves 2,
  // Right and 7 make 27, and Home with Del leaves 7.
  const Case cases[] = {
      {"the first key replaces", {'2'}, "2", 2, false},
      {"then keys add", {'2', '0'}, "20", 20, false},
      {"a letter is refused", {'2', 'a'}, "2", 2, true},
      {"a plus sign first only", {'+', '8'}, "+8", 8, false},
      {"a third digit is too wide", {'1', '2', '3'}, "12", 12, true},
      {"Home then overwrite", {'1', kHome, '2', '8'}, "28", 28, false},
      {"Ins then insert", {'1', kHome, kIns, '2'}, "21", 21, false},
      {"Backspace and Del", {'1', '2', kLeft, kBackspace, kRight, '7', kHome, kDel}, "7", 7, false},
      {"the first digit replaces, arrows or not", {kEnd, '1'}, "1", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field.setValue(15);
    // Entering arms the replacing first key again; without it the digits of one case would edit
    // the 15 instead of replacing it.
    field.enter();
    speaker.changes.clear();
    clock.advanceUs(1'000'000);  // past the last beep
    type(c.keys);
    EXPECT_EQ(field.text(), c.text);
    EXPECT_EQ(field.value(), c.value);
    EXPECT_EQ(beeped(), c.beep);
  }
}

TEST_F(IntegerFieldTest, WhatItDraws) {
  EXPECT_EQ(text(7, 26, 34), "Duration:");
  EXPECT_EQ(shown(), "15");
  EXPECT_EQ(attr(37, 7), look.form[tui::kFormFields][1]) << "focused";
  key(form, '7');
  EXPECT_EQ(shown(), "7·") << "the rest of the field in dots";
  key(form, screen::kTab);
  EXPECT_EQ(attr(37, 7), look.form[tui::kFormFields][0]) << "unfocused";
}

TEST_F(IntegerFieldTest, OutOfRangeItWillNotBeLeft) {
  type({'3', '5'});
  // Queued before Tab is sent, because the box reads its own key inside that call, which returns
  // once the box has closed.
  term.bytes("\r");  // OK on the Invalid Input box
  EXPECT_EQ(key(form, screen::kTab), tui::Verdict::carryOn());
  EXPECT_TRUE(term.scriptDone()) << "the box was shown and closed";
  EXPECT_EQ(attr(37, 7), look.form[tui::kFormFields][1]) << "the field keeps the focus";
  type({'9'});
  EXPECT_EQ(field.text(), "9") << "taken up afresh: the next number replaces the wrong one";
  EXPECT_EQ(key(form, screen::kF10), tui::Verdict::done(3));
  EXPECT_EQ(field.value(), 9);
}

TEST_F(IntegerFieldTest, AClickOnTheLabelFocusesIt) {
  key(form, screen::kTab);
  EXPECT_EQ(click(form, 27, 7), tui::Verdict::carryOn());
  EXPECT_EQ(attr(37, 7), look.form[tui::kFormFields][1]);
}

}  // namespace

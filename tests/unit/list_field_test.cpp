// The list field on its own, in a form: the highlighted row moves by keys, clicks and the
// wheel; Enter and a double click move on to the next item.
#include "tui/list_field.h"

#include "widget_fixture.h"

namespace {

using tui::FormCode;

class ListFieldTest : public WidgetTest {
 protected:
  // 12 topics in a box of 8 rows at interior column 2, row 1: 5 of them in view.
  ListFieldTest() : form(console, look), field(2, 1, 20, 8, "~T~opics", topics) {
    for (int i = 1; i <= 12; ++i) topics.append("Topic " + std::to_string(i));
    form.window().set({.x1 = 10, .y1 = 3, .x2 = 50, .y2 = 14, .closeIcon = false});
    form.add(&field);
    form.add(&ok);
  }
  void SetUp() override {
    WidgetTest::SetUp();
    ASSERT_TRUE(form.start());
  }
  tui::StringList topics;
  tui::Form form;
  tui::ListField field;
  tui::PushButton ok{"  OK  ", FormCode::Finished, 2, 10};
};

TEST_F(ListFieldTest, KeysMoveTheHighlightedRow) {
  using namespace screen;
  struct Step {
    uint16_t key;
    int32_t current;
  };
  ASSERT_NE(attr(13, 13), look.form[tui::kFormButtons][tui::kFocused]) << "OK starts unfocused";
  const Step steps[] = {{kDown, 2}, {kSpace, 3}, {kEnd, 12},      {kPgUp, 7},   {kHome, 1},
                        {kPgDn, 6}, {kUp, 5},    {kWheelDown, 6}, {kWheelUp, 5}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(key(form, s.key), tui::Verdict::carryOn());
    EXPECT_EQ(field.current(), s.current);
  }
  EXPECT_EQ(key(form, kEnter), tui::Verdict::carryOn());
  EXPECT_EQ(attr(13, 13), look.form[tui::kFormButtons][tui::kFocused]) << "Enter moved on to OK";
}

TEST_F(ListFieldTest, AClickPicksARowAndADoubleClickMovesOn) {
  for (int row = 1; row <= 8; ++row)
    if (text(row + 3, 11, 49).find("Topic 3") != std::string::npos) {
      EXPECT_EQ(click(form, 16, row + 3), tui::Verdict::carryOn());
      EXPECT_EQ(field.current(), 3);
      EXPECT_EQ(mouse(form, screen::kDoubleClick, 16, row + 3), tui::Verdict::carryOn());
      EXPECT_EQ(attr(13, 13), look.form[tui::kFormButtons][tui::kFocused]) << "moved on";
      return;
    }
  FAIL() << "Topic 3 is not shown";
}

TEST(ListField, AnEmptyListHasNoCurrentEntry) {
  tui::StringList none;
  tui::ListField field(2, 1, 20, 8, "Topics", none);
  EXPECT_EQ(field.current(), 0);
}

}  // namespace

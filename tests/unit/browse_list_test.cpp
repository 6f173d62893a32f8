// The browse list on its own: a read-only view with scroll bars in its frame.
#include "tui/browse_list.h"

#include "widget_fixture.h"

namespace {

class BrowseListTest : public WidgetTest {
 protected:
  // 20 lines, the longest 40 wide, in a window of 5 interior rows and 20 columns.
  BrowseListTest() : page(console, lines) {
    for (int i = 1; i <= 20; ++i)
      lines.append("Line " + std::to_string(i) + (i == 7 ? std::string(33, '=') : ""));
    // The frame takes columns 30 and 51 and rows 5 and 11, which leaves columns 31-50 and rows
    // 6-10 for the lines; top() reads the first of these rows.
    page.window().set({.x1 = 30, .y1 = 5, .x2 = 51, .y2 = 11, .title = " Page "});
  }
  void SetUp() override {
    WidgetTest::SetUp();
    page.start();
  }
  std::string top() { return text(6, 31, 50); }

  tui::StringList lines;
  tui::BrowseList page;
};

TEST_F(BrowseListTest, KeysScroll) {
  using namespace screen;
  struct Step {
    uint16_t key;
    const char* top;
  };
  const Step steps[] = {
      {kDown, "Line 2              "},  {kPgDn, "Line 7=============="},
      {kRight, "ine 7==============="}, {kEnd, "===================="},
      {kHome, "Line 7=============="},  {kCtrlPgDn, "Line 16             "},
      {kPgUp, "Line 11             "},  {kCtrlPgUp, "Line 1              "},
      {kUp, "Line 1              "},    {kWheelDown, "Line 2              "},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(key(page, s.key), tui::Verdict::carryOn());
    EXPECT_EQ(top(), s.top);
  }
}

TEST_F(BrowseListTest, TheScrollBarsStepAndJump) {
  EXPECT_EQ(click(page, 51, 10), tui::Verdict::carryOn()) << "the down arrow";
  EXPECT_EQ(top(), "Line 2              ");
  // The vertical bar lies in the right border, column 51; the horizontal one in the bottom border,
  // row 11.
  click(page, 51, 9);  // the track's last cell: the end
  EXPECT_EQ(top(), "Line 16             ");
  click(page, 50, 11);  // the right arrow
  EXPECT_EQ(top(), "ine 16              ");
}

TEST_F(BrowseListTest, EscAndF10EndIt) {
  EXPECT_EQ(key(page, screen::kEsc), tui::Verdict::done(screen::kEsc));
  EXPECT_EQ(key(page, screen::kF10), tui::Verdict::done(screen::kF10));
  EXPECT_EQ(key(page, 'x'), tui::Verdict::carryOn());
}

TEST_F(BrowseListTest, WhatItDraws) {
  key(page, screen::kPgDn);
  EXPECT_TRUE(pictures::Matches(screen(), "browse_list_second_page"));
}

}  // namespace

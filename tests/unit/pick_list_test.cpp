// The pick list on its own: entries down each column, then across.
#include "tui/pick_list.h"

#include "widget_fixture.h"

namespace {

// A verdict carries a plain number, so the way a pick ended is compared as its enumerator's value.
tui::Verdict Ends(tui::PickEnd how) { return tui::Verdict::done(uint16_t(how)); }

// The interior is columns 21-45 of rows 6-8: whole entry columns start at 21, 29 and 37, and one
// cell is left for the fourth. Counting from 0, entry n is in column (n - 1) / 3 and row (n - 1) %
// 3, so entry 5 starts at column 29 of row 7 while the view begins at entry 1.
class PickListTest : public WidgetTest {
 protected:
  // 12 entries in a window of 3 interior rows and 20 columns wide: columns of 8, the fourth cut.
  PickListTest() : pick(console, birds, look) {
    for (int i = 1; i <= 12; ++i) birds.append("Bird " + std::to_string(i));
    pick.window().set({.x1 = 20, .y1 = 5, .x2 = 46, .y2 = 9, .title = " Birds "});
    pick.setColumnWidth(8);
    pick.setEntryColours(0x17, 0x71);
  }
  void SetUp() override {
    WidgetTest::SetUp();
    pick.start();
  }
  // Tags are flags in the string list itself, so the tests read them there and not from the pick
  // list.
  bool tagged(int n) const { return birds.flag(n, tui::StringList::kTagFlag); }

  tui::StringList birds;
  tui::PickList pick;
};

TEST_F(PickListTest, TheBarMoves) {
  using namespace screen;
  struct Step {
    uint16_t key;
    int current;
  };
  // Left and Right move by the 3 entries of a column, Home and End go to the top and bottom of the
  // current column, and the Ctrl keys to the ends of the list. Up on entry 1 stays there.
  const Step steps[] = {{kDown, 2},      {kRight, 5},  {kEnd, 6},       {kHome, 4},
                        {kLeft, 1},      {kUp, 1},     {kCtrlPgDn, 12}, {kCtrlPgUp, 1},
                        {kWheelDown, 2}, {kWheelUp, 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(key(pick, s.key), tui::Verdict::carryOn());
    EXPECT_EQ(pick.current(), s.current);
  }
}

TEST_F(PickListTest, SpaceAndEnterTagAndMoveOn) {
  key(pick, screen::kSpace);
  key(pick, screen::kEnter);
  EXPECT_TRUE(tagged(1) && tagged(2));
  EXPECT_EQ(pick.current(), 3);
  // Space and Enter both step on after tagging, so the bar has to go back from 3 to reach entry 2
  // again.
  key(pick, screen::kUp);
  key(pick, screen::kSpace);
  EXPECT_FALSE(tagged(2)) << "a second tag takes it off";
  key(pick, screen::kAltT);
  for (int n = 1; n <= 12; ++n) EXPECT_TRUE(tagged(n));
  key(pick, screen::kAltU);
  for (int n = 1; n <= 12; ++n) EXPECT_FALSE(tagged(n));
  EXPECT_EQ(click(pick, 30, 7), tui::Verdict::carryOn());
  EXPECT_TRUE(tagged(5)) << "a click tags the entry under it";
  // Unlike Space, a click leaves the bar on the entry it tagged.
  EXPECT_EQ(pick.current(), 5);
}

TEST_F(PickListTest, WhatEndsIt) {
  struct Case {
    const char* name;
    screen::Event ev;
    bool tagging;
    tui::Verdict verdict;
  };
  // Tagging decides what Enter does, while a double click chooses even with tagging on. Its place,
  // 22, 6, lies on entry 1.
  const Case cases[] = {
      {"F10", {screen::kF10}, true, Ends(tui::PickEnd::Finished)},
      {"Esc", {screen::kEsc}, true, Ends(tui::PickEnd::Escaped)},
      {"a double click on an entry",
       {screen::kDoubleClick, 22, 6},
       true,
       Ends(tui::PickEnd::Chosen)},
      {"Enter, tagging on", {screen::kEnter}, true, tui::Verdict::carryOn()},
      {"Enter, tagging off", {screen::kEnter}, false, Ends(tui::PickEnd::Chosen)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pick.setTagging(c.tagging);
    EXPECT_EQ(tui::Offer(pick, c.ev), c.verdict);
  }
}

TEST_F(PickListTest, WhatItDraws) {
  key(pick, screen::kSpace);
  key(pick, screen::kRight);
  EXPECT_TRUE(pictures::Matches(screen(), "pick_list_one_tagged"));
}

// A page down never scrolls past the last full page: 12 entries, 9 in view, so the view
// starts at entry 4 however often it is pressed.
TEST_F(PickListTest, PageDownStopsAtTheLastFullPage) {
  // A page is 9 entries: 1 leads to 10, the next would be 19 and stops at the last entry, 12.
  for (int current : {10, 12, 12}) {
    key(pick, screen::kPgDn);
    EXPECT_EQ(pick.current(), current);
    EXPECT_EQ(text(6, 21, 28), "  Bird 4");
    // With the view at entry 4 the third column holds 10-12, so this is entry 12 with its last
    // digit cut off by the column width of 8.
    EXPECT_EQ(text(8, 37, 44), "  Bird 1") << "the last column, cut, still holds entries";
  }
  // Nine back from 12 is entry 3, which lies before the view and scrolls it to the start.
  key(pick, screen::kPgUp);
  EXPECT_EQ(pick.current(), 3);
  EXPECT_EQ(text(6, 21, 28), "  Bird 1");
}

// A list whose subclass supplies no entries (or has not yet): an empty list, nothing read.
TEST_F(PickListTest, WithoutAStringListItIsEmpty) {
  struct Bare : tui::PickList {
    explicit Bare(screen::Console& c) : PickList(c, tui::DefaultLook()) {}
  } bare(console);
  bare.window().set({.x1 = 20, .y1 = 12, .x2 = 46, .y2 = 16, .title = " Bare "});
  bare.start();
  for (uint16_t k : {uint16_t(screen::kDown), uint16_t(screen::kSpace), uint16_t(screen::kAltT),
                     uint16_t(screen::kCtrlPgDn)})
    EXPECT_EQ(key(bare, k), tui::Verdict::carryOn());
  // The current entry stays 1 even with nothing in the list, so it is no proof that an entry
  // exists.
  EXPECT_EQ(bare.current(), 1);
  EXPECT_EQ(text(13, 21, 45), std::string(25, ' '));
}

}  // namespace

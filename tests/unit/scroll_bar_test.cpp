/*
 * Draws a scroll bar into a text screen and reads the cells back, then feeds it mouse events. A
 * press on the track and the drag after it turn a row into a position, handed back through a
 * reference. The dragging flag joins the two: a press on the track sets it, and a release clears
 * it.
 */
#include "tui/scroll_bar.h"

#include <gtest/gtest.h>

#include "screen/text_screen.h"

namespace {

using screen::Event;
using tui::ScrollBar;

// A vertical bar in column 40 from row 5 to row 14: arrows at 5 and 14, a track of 8 cells.
ScrollBar Bar() { return {true, 40, 5, 14, false}; }

TEST(ScrollBar, DrawsArrowsTrackAndThumb) {
  screen::TextScreen s;
  ScrollBar bar = Bar();
  bar.draw(s, 50, 100, 0x1F);
  std::string col;
  for (int r = 5; r <= 14; ++r) col += char(s.at(40, r).ch);
  // The thumb can stand on 8 cells, offsets 0 to 7 from row 6, so offset 3 puts it on row 9.
  EXPECT_EQ(col, "\x1e\xb1\xb1\xb1\xfe\xb1\xb1\xb1\xb1\x1f") << "half way: 50 * 7 / 100 = 3";
  ScrollBar across{false, 25, 2, 6, false};
  across.draw(s, 0, 0, 0x1F);
  EXPECT_EQ(s.at(2, 25).ch, 17);
  EXPECT_EQ(s.at(3, 25).ch, 254) << "nothing to scroll: the thumb at the start";
  EXPECT_EQ(s.at(6, 25).ch, 16);
}

TEST(ScrollBar, PressesStepOrJumpAndADragFollowsUntilRelease) {
  struct Case {
    int row;
    ScrollBar::Hit hit;
    int64_t pos;
  };
  // A position of -1 means the press left the variable alone. Row 9 is offset 3 of 7, and 3 * 100
  // / 7 gives 42 in whole numbers.
  const Case cases[] = {
      {5, ScrollBar::Hit::Back, -1},  {14, ScrollBar::Hit::Forward, -1},
      {6, ScrollBar::Hit::Place, 0},  {13, ScrollBar::Hit::Place, 100},
      {9, ScrollBar::Hit::Place, 42}, {4, ScrollBar::Hit::None, -1},
      {15, ScrollBar::Hit::None, -1},
  };
  for (const Case& c : cases) {
    ScrollBar bar = Bar();
    int64_t pos = -1;
    EXPECT_EQ(bar.press({screen::kMouseDown, 40, c.row}, 100, pos), c.hit) << c.row;
    EXPECT_EQ(pos, c.pos) << c.row;
    EXPECT_EQ(bar.dragging, c.hit == ScrollBar::Hit::Place);
  }
  ScrollBar bar = Bar();
  int64_t pos = 0;
  EXPECT_EQ(bar.press({screen::kMouseDown, 41, 9}, 100, pos), ScrollBar::Hit::None) << "beside it";
  // Row 6 is the first track cell, so this press starts the drag that the next calls follow.
  bar.press({screen::kMouseDown, 40, 6}, 100, pos);
  EXPECT_TRUE(bar.follow({screen::kMouseDrag, 55, 13}, 100, pos)) << "the column does not matter";
  EXPECT_EQ(pos, 100);
  EXPECT_TRUE(bar.follow({screen::kMouseDrag, 40, 1}, 100, pos)) << "above the bar: its start";
  EXPECT_EQ(pos, 0);
  EXPECT_FALSE(bar.follow({screen::kMouseUp, 40, 9}, 100, pos));
  EXPECT_FALSE(bar.dragging);
  EXPECT_FALSE(bar.follow({screen::kMouseDrag, 40, 9}, 100, pos)) << "no press, no drag";
}

}  // namespace

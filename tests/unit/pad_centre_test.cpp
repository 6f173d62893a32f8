/*
 * Checks centring by padding: "ab" in width 5 has three blanks to share, one left and two right,
 * and text too wide comes back uncut.
 */
#include "ui/pad_centre.h"

#include <gtest/gtest.h>

TEST(PadCentre, CentresWithTheOddBlankOnTheRight) {
  struct Case {
    const char* text;
    int width;
    const char* want;
  };
  const Case cases[] = {
      {"ab", 6, "  ab  "}, {"ab", 5, " ab  "},  {"", 3, "   "},
      {"abc", 3, "abc"},   {"abcd", 2, "abcd"}, {"x", 0, "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::PadCentre(c.text, c.width), c.want) << c.text;
  EXPECT_EQ(ui::PadCentre("ab", 5, '*'), "*ab**");
}

/*
 * Checks how a text screen clips writes at its edges, recolours or keeps colours, centres text,
 * and saves and restores a block of cells.
 */
#include "screen/text_screen.h"

#include <gtest/gtest.h>

TEST(TextScreen, WritesClipAtTheEdgesAndCharsOnlyKeepColours) {
  screen::TextScreen s;
  s.write(79, 1, "abc", 0x1F);
  EXPECT_EQ(s.rowText(1, 79, 80), "ab");
  s.writeChars(79, 1, "Z");
  EXPECT_EQ(s.at(79, 1).ch, 'Z');
  EXPECT_EQ(s.at(79, 1).attr, 0x1F);
  // Outside the screen: ignored, nothing inside changes.
  screen::TextScreen before = s;
  s.put(0, 0, 'x', 1);
  s.put(81, 26, 'x', 1);
  s.put(0, 1, 'x', 1);
  s.put(1, 26, 'x', 1);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.rowText(row, 1, 80), before.rowText(row, 1, 80));
  EXPECT_EQ(s.at(1, 1).attr, before.at(1, 1).attr);
  EXPECT_EQ(s.at(80, 25).attr, before.at(80, 25).attr);
}

TEST(TextScreen, CentredWritesAndSavedBlocks) {
  screen::TextScreen s;
  s.writeCentred(2, 1, 52, "(3 out of 7)", 26);
  // Twelve characters in 52 columns leave 20 on the left, so the text starts in column 21.
  EXPECT_EQ(s.at(1 + (52 - 12) / 2, 2).ch, '(');
  s.writeCentred(3, 5, 7, "toolong", 7);
  EXPECT_EQ(s.at(5, 3).ch, 't');
  screen::CellBlock b = s.save(1, 2, 80, 3);
  s.fill('#', 0);
  s.restore(b);
  EXPECT_EQ(s.at(21, 2).ch, '(');
  EXPECT_EQ(s.at(21, 2).attr, 26);
  // Row 1 lies outside the saved rows 2 and 3, so the fill stays there.
  EXPECT_EQ(s.at(1, 1).ch, '#');
}

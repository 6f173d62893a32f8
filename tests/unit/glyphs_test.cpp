/*
 * Checks how PC character codes turn into Unicode and into single bytes for terminals without
 * UTF-8, and how Unicode turns back into PC codes.
 */
#include "screen/glyphs.h"

#include <gtest/gtest.h>

#include <set>

TEST(Glyphs, EveryPcCodeIsAPrintableGlyph) {
  std::set<char32_t> seen;
  // An int, because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int c = 0; c < 256; ++c) {
    char32_t u = text::PcToUnicode(uint8_t(c));
    EXPECT_TRUE(u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0)) << c;
    if (c != 0 && c != 32) {
      // If two codes shared a glyph, UnicodeToPc could give back only one of them. Codes 0 and 32
      // are left out of this check.
      EXPECT_TRUE(seen.insert(u).second) << "duplicate glyph for " << c;
    }
    screen::NarrowGlyph n = screen::PcToNarrow(uint8_t(c));
    EXPECT_TRUE(n.byte >= 0x20 && n.byte < 0x7F) << "narrow glyph of " << c;
  }
}

TEST(Glyphs, KnownCodes) {
  struct Case {
    int pc;
    char32_t u;
  };
  const Case cases[] = {{1, 0x263A},   {27, 0x2190},  {127, 0x2302}, {176, 0x2591},
                        {179, 0x2502}, {196, 0x2500}, {201, 0x2554}, {219, 0x2588},
                        {249, 0x2219}, {250, 0x00B7}, {251, 0x221A}, {254, 0x25A0}};
  for (const Case& c : cases) {
    EXPECT_EQ(text::PcToUnicode(uint8_t(c.pc)), c.u) << c.pc;
    EXPECT_EQ(text::UnicodeToPc(c.u), c.pc);
  }
  EXPECT_EQ(text::UnicodeToPc(U'é'), 130);
  // No PC character exists for this one; -1 lies outside the codes 0-255.
  EXPECT_EQ(text::UnicodeToPc(0x1F600), -1);
}

TEST(Glyphs, WithoutUtf8BoxesUseDecLineDrawingAndDoubleFramesAreSingle) {
  EXPECT_EQ(screen::PcToNarrow(218).byte, 'l');
  EXPECT_TRUE(screen::PcToNarrow(218).decGraphics);
  // 201 is a double corner and 218 a single one; DEC line drawing has single lines only, where q
  // is horizontal and x vertical.
  EXPECT_EQ(screen::PcToNarrow(201).byte, screen::PcToNarrow(218).byte);
  EXPECT_EQ(screen::PcToNarrow(205).byte, 'q');
  EXPECT_EQ(screen::PcToNarrow(186).byte, 'x');
  EXPECT_TRUE(screen::PcToNarrow(176).decGraphics);
  EXPECT_FALSE(screen::PcToNarrow(130).decGraphics);
  EXPECT_EQ(screen::PcToNarrow(130).byte, 'e');
}

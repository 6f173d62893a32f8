// The picture files of expected screens: they read back as written, and a difference is told
// by its rows.
#include "screen_picture.h"

#include <gtest/gtest.h>

namespace {

// The fixture mixes one shade over the whole screen, box glyphs in row 2 and a blinking cell in
// the last corner. Row 2 therefore reads two shades, the box piece in columns 3 to 5, a blank,
// Hello, then shades again.
screen::TextScreen Sample() {
  screen::TextScreen s;
  s.fill(176, 0x1D);
  s.write(3, 2, "\xda\xc4\xbf Hello", 0x1F);
  s.put(80, 25, 254, 0x8E);
  return s;
}

TEST(ScreenPicture, ReadsBackAsWritten) {
  pictures::Picture p = pictures::Take(Sample());
  std::string file = pictures::Write(p);
  EXPECT_NE(file.find("|░░┌─┐ Hello░"), std::string::npos) << "rows read as the screen shows";
  EXPECT_NE(file.find("8E yellow on black, blinking"), std::string::npos)
      << "colours named: " << file;
  std::string why;
  std::optional<pictures::Picture> back = pictures::Read(file, &why);
  // A fatal check, because the lines below dereference the optional.
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->text, p.text);
  EXPECT_EQ(back->attrs, p.attrs);
  EXPECT_EQ(pictures::Diff(p, *back), "");
}

TEST(ScreenPicture, ADifferenceNamesItsRowsAndColumns) {
  screen::TextScreen got = Sample();
  // Column 5 held the box corner in the same colour, so row 2 differs in text alone.
  got.write(5, 2, "\xc4", 0x1F);
  // The glyph is the one the fill already put there, so row 7 differs in colours alone.
  got.put(10, 7, 176, 0x4F);
  std::string diff = pictures::Diff(pictures::Take(Sample()), pictures::Take(got));
  EXPECT_NE(diff.find("row  2 text    want |░░┌─┐ Hello"), std::string::npos) << diff;
  EXPECT_NE(diff.find("                        ^ "), std::string::npos) << "column 5 marked";
  EXPECT_NE(diff.find("row  7 colours want"), std::string::npos) << diff;
  EXPECT_NE(diff.find("white on red"), std::string::npos) << "the new colour named: " << diff;
  EXPECT_EQ(diff.find("row  1 "), std::string::npos) << "rows alike are left out";
}

TEST(ScreenPicture, AMalformedFileSaysWhy) {
  std::string good = pictures::Write(pictures::Take(Sample()));
  struct Case {
    const char* name;
    std::string file;
    const char* why;
  };
  std::string shortRow = good;
  // The count is in bytes: the bar is one and a shade is three in UTF-8, so these four are the bar
  // and the first shade. Putting the bar back leaves a row of 79 characters.
  shortRow.replace(shortRow.find("|░░┌"), 4, "|");
  std::string unnamed = good;
  // The last newline followed by a bar opens the final colour row, and adding 2 steps over both to
  // its first letter.
  unnamed[unnamed.rfind("\n|") + 2] = '~';  // the last colour row's first letter
  const Case cases[] = {
      {"empty", "", "25 text rows and 25 colour rows"},
      {"a short row", shortRow, "a text row holds 80 characters"},
      {"an unnamed letter", unnamed, "is not named"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(pictures::Read(c.file, &why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

}  // namespace

// The bird pick list and the selection it leaves behind.
#include "calling/bird_selection.h"
#include "harness.h"
#include "screen_picture.h"

using namespace keys;

namespace {

class SelectBirdsTest : public Harness {
 protected:
  void SetUp() override { prepare(); }
  std::vector<std::string> selected() {
    std::vector<std::string> v;
    for (int i = 1; i <= ctx.SelectedBirds.count(); ++i) v.push_back(ctx.SelectedBirds.text(i));
    return v;
  }
  void select() { calling::SelectBirds(ctx); }
  // The cell of the entry shown at interior column c (0, 1 or 2), row r (1-8).
  std::string cell(int c, int r) { return text(6 + r, 12 + 25 * c, c < 2 ? 36 + 25 * c : 68); }
};

TEST_F(SelectBirdsTest, LayoutAndColours) {
  // The bar across the whole first column, the third column cut to seven, scroll bars on the
  // right and bottom borders.
  check([&] { EXPECT_TRUE(pictures::Matches(screen(), "select_birds_open")); });
  send(F10);
  select();
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(ch(40, 10), 176) << "the screen under the list is back";
}

TEST_F(SelectBirdsTest, TagsMakeTheSelectionInRosterOrderAndSurviveReopening) {
  send(Click(40, 8));  // Owl, entry 10
  send(CtrlPgUp).send(Space);
  check([&] {
    EXPECT_EQ(cell(0, 1), "√ Bluejay" + std::string(16, ' '));
    EXPECT_EQ(cell(1, 2), "√ Owl" + std::string(20, ' '));
    EXPECT_TRUE(attrs(8, 12, 36, 113)) << "Space moved the bar on to Chicken Hawk";
  });
  send(F10);
  select();
  EXPECT_EQ(selected(), (std::vector<std::string>{"Bluejay", "Owl"}));

  check([&] {
    EXPECT_EQ(cell(0, 1), "√ Bluejay" + std::string(16, ' '));
    EXPECT_TRUE(attrs(7, 12, 36, 113)) << "the bar is back on entry 1";
  });
  send(Esc);
  select();
  EXPECT_EQ(selected(), (std::vector<std::string>{"Bluejay", "Owl"}));
}

TEST_F(SelectBirdsTest, AltTTagsAllAndAltUClearsAll) {
  send(AltT).send(F10);
  select();
  EXPECT_EQ(selected().size(), 18u);
  send(AltU).send(Esc);
  select();
  EXPECT_TRUE(selected().empty());
}

TEST_F(SelectBirdsTest, EnterTogglesAndMovesOnAndTheLastEntryKeepsTheBar) {
  send(Enter).send(Enter).send(Up).send(Enter);
  send(CtrlPgDn).send(Space);
  check([&] {
    EXPECT_EQ(cell(1, 8), "√ Tawny Emperor" + std::string(10, ' '));
    EXPECT_TRUE(attrs(14, 37, 61, 113)) << "the bar stays on entry 18";
    EXPECT_EQ(cell(0, 1), "  Common Moth" + std::string(12, ' ')) << "scrolled to the end";
  });
  send(F10);
  select();
  EXPECT_EQ(selected(), (std::vector<std::string>{"Bluejay", "Tawny Emperor"}));
}

TEST_F(SelectBirdsTest, MovingPastTheSecondColumnScrollsByOneEntry) {
  for (int i = 0; i < 16; ++i) send(Down);
  check([&] {
    EXPECT_EQ(cell(0, 1), "  Chicken Hawk" + std::string(11, ' '));
    EXPECT_EQ(cell(1, 8), "  Sparrow" + std::string(16, ' '));
    EXPECT_TRUE(attrs(14, 37, 61, 113));
    EXPECT_EQ(cell(2, 1), "  Tawny");
  });
  send(Left);
  check([&] { EXPECT_TRUE(attrs(14, 12, 36, 113)) << "Left goes back eight entries"; });
  send(Esc);
  select();
}

TEST_F(SelectBirdsTest, ClosingByCloseIconOrDoubleClickKeepsTheTags) {
  send(Space).send(Click(14, 6));
  select();
  EXPECT_EQ(selected(), (std::vector<std::string>{"Bluejay"}));
  // The first press of a double click toggles, the second closes.
  term.bytes(Press(20, 9)).bytes(Release(20, 9), 0).bytes(Press(20, 9), 100);
  select();
  EXPECT_EQ(selected(), (std::vector<std::string>{"Bluejay", "Common Moth"}));
}

TEST_F(SelectBirdsTest, MovingTheWindowKeepsItsContentsAndRestoresTheDesktop) {
  send(CtrlF5).send(Right).send(Right).send(Down).send(Enter);
  check([&] {
    EXPECT_EQ(ch(13, 7), 218) << "moved two right, one down";
    EXPECT_EQ(text(8, 14, 22), "  Bluejay");
    EXPECT_EQ(ch(11, 6), 176);
  });
  // Dragging the top border moves it too.
  send(Press(40, 7)).send(Drag(30, 3)).send(Release(30, 3));
  check([&] {
    EXPECT_EQ(ch(3, 3), 218);
    EXPECT_EQ(text(4, 4, 12), "  Bluejay");
    EXPECT_EQ(ch(71, 16), 176);
  });
  send(Space).send(F10);
  select();
  EXPECT_EQ(selected(), (std::vector<std::string>{"Bluejay"}));
  for (int r = 1; r <= 24; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(ch(c, r), 176) << c << "," << r;
}

TEST_F(SelectBirdsTest, KeysTypedAheadAreThrownAwayWhenTheListCloses) {
  send(F10 + Down + "q" + AltT);
  select();
  term.typeAhead("x");
  term.bytes("y");
  EXPECT_EQ(console.nextEvent().code, 'x') << "only keys typed after the flush arrive";
  EXPECT_EQ(console.nextEvent().code, 'y');
}

}  // namespace

// For a screen reader: the entry under the bar, with its tag.
TEST_F(SelectBirdsTest, TheEntryUnderTheBarIsAnnouncedForAScreenReader) {
  term.showCells(true);
  console.repaintAll();
  std::string heard;
  send(Down).send(Space).send(Up).check([&] {
    for (const std::string& a : term.announced) heard += a + "|";
  });
  send(F10);
  select();
  EXPECT_NE(heard.find("Select Birds/Butterflies - Hit F10 When Done"), std::string::npos) << heard;
  EXPECT_NE(heard.find("Bluejay|"), std::string::npos) << heard;
  EXPECT_NE(heard.find("|Chicken Hawk|Common Moth|"), std::string::npos) << heard;
  EXPECT_NE(heard.find("|Chicken Hawk, tagged|"), std::string::npos)
      << "the tag is heard in words: " << heard;
  EXPECT_EQ(heard.find("\u221a"), std::string::npos) << "never the check mark: " << heard;
}

// The wheel moves the bar as the arrows do.
TEST_F(SelectBirdsTest, TheWheelMovesTheBar) {
  send(WheelDown(20, 9)).send(WheelDown(20, 9)).check([&] {
    EXPECT_TRUE(attrs(9, 12, 36, 113)) << "Common Moth under the bar";
  });
  send(WheelUp(20, 9)).check([&] { EXPECT_TRUE(attrs(8, 12, 36, 113)) << "Chicken Hawk"; });
  send(Space).send(F10);
  select();
  EXPECT_EQ(selected(), std::vector<std::string>{"Chicken Hawk"});
}

// A paste that comes in pieces far apart (a slow link) is still a paste: none of it tags
// names or presses keys.
TEST_F(SelectBirdsTest, ASlowPasteIsDroppedWholeHoweverItsPiecesCome) {
  std::string half;
  for (int i = 0; i < 25'000; ++i) half += (i % 2) ? " " : "\x1b[B";
  term.bytes("\x1b[200~" + half, 100).bytes(half + "\r", 100).bytes(half + "\x1b[201~", 1500);
  send(F10);
  select();
  EXPECT_TRUE(selected().empty()) << selected().size() << " names tagged by a paste";
}

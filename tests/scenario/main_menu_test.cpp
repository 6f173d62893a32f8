// The main menu: layout, keys, mouse, descriptions and the annoyance trigger.
#include "app/main_menu.h"

#include "harness.h"
#include "screen_picture.h"

using namespace keys;

namespace {

// Screen rows of the menu lines that can be chosen.
constexpr int kConfigureRow = 7, kSelectRow = 9, kCallRow = 11, kShellRow = 13, kQuitRow = 15;

class MainMenuTest : public Harness {
 protected:
  void SetUp() override {
    prepare();
    ctx.settings.annoyOn = 0;
  }
  // The row whose text is drawn highlighted.
  int litRow() {
    int found = 0;
    for (int r : {kConfigureRow, kSelectRow, kCallRow, kShellRow, kQuitRow})
      if (attr(8, r) == 112) found = found ? -1 : r;
    return found;
  }
  void run() {
    send(End).send(Enter);
    app::RunMainMenu(ctx);
  }
};

TEST_F(MainMenuTest, Layout) {
  // 24 columns wide; the highlight covers the first line's text only; its description on the
  // status bar.
  check([&] { EXPECT_TRUE(pictures::Matches(screen(), "main_menu_open")); });
  run();
}

TEST_F(MainMenuTest, KeysMoveTheHighlightOverChoosableLinesOnly) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int row;
    std::string description;
  };
  const Case cases[] = {
      {"Down", {Down}, kSelectRow, "Select Birds to call."},
      {"Down twice", {Down, Down}, kCallRow, "Call 'dem birds!"},
      {"Up wraps to Quit", {Up}, kQuitRow, "Exit Warbalon."},
      {"Down from Quit wraps", {End, Down}, kConfigureRow, "Set Warbalon's Parameters"},
      {"End", {End}, kQuitRow, "Exit Warbalon."},
      {"Home", {End, Home}, kConfigureRow, "Set Warbalon's Parameters"},
      {"Up from Select", {Down, Up}, kConfigureRow, "Set Warbalon's Parameters"},
      {"ignored keys",
       {Esc, "q", "C", Left, Right, F10, AltT, Space},
       kConfigureRow,
       "Set Warbalon's Parameters"},
      {"DOS Shell", {End, Up}, kShellRow, "Shell to DOS."},
  };
  for (const Case& c : cases) {
    for (const std::string& k : c.keys) send(k);
    check([&, c] {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(litRow(), c.row);
      EXPECT_EQ(text(25, 13, 12 + int(c.description.size())), c.description);
      EXPECT_EQ(text(25, 13 + int(c.description.size()), 40),
                std::string(28 - c.description.size(), ' '))
          << "the rest of the longest description is blank";
      EXPECT_TRUE(attrs(25, 13, 80, 112));
    });
    send(Home);
  }
  run();
}

TEST_F(MainMenuTest, MousePressHighlightFollowsAndReleaseChooses) {
  send(Press(10, kQuitRow));
  check([&] { EXPECT_EQ(litRow(), kQuitRow); });
  term.bytes(Drag(10, 14)).bytes(Drag(12, kSelectRow));
  check([&] { EXPECT_EQ(litRow(), kSelectRow) << "separators are skipped while dragging"; });
  send(Drag(12, kQuitRow)).send(Release(40, 20));
  // Released anywhere: Quit is chosen and the loop ends.
  app::RunMainMenu(ctx);
  EXPECT_EQ(ch(10, kQuitRow), 176) << "the menu is gone";
}

TEST_F(MainMenuTest, ClicksOutsideOrOnLinesThatCannotBeChosenDoNothing) {
  for (const std::string& k : {Click(10, 8), Click(10, 6), Click(40, 10), Click(5, 9), Click(28, 9),
                               Release(10, kQuitRow)})
    send(k);
  check([&] { EXPECT_EQ(litRow(), kConfigureRow); });
  run();
}

TEST_F(MainMenuTest, QuitRemovesTheMenuAndLeavesTheDescriptionStretchBlank) {
  run();
  for (int r = 5; r <= 16; ++r)
    for (int c = 5; c <= 28; ++c) ASSERT_EQ(ch(c, r), 176) << c << "," << r;
  EXPECT_EQ(text(25, 13, 26), std::string(14, ' '));
  EXPECT_TRUE(attrs(25, 10, 80, 112));
  EXPECT_EQ(text(25, 2, 9), "WARBALON");
}

TEST_F(MainMenuTest, TheTriggerDrawsOncePerChoiceOnlyWhileAnnoyIsOn) {
  ctx.random.seed = 12345;
  run();
  EXPECT_EQ(ctx.random.seed, 12345u) << "Annoy off: the sequence does not advance";

  // Annoy on: one draw per choice, Quit included.
  ctx.settings.annoyOn = 1;
  ui::Random expected;
  uint32_t seed = 0;
  for (;; ++seed) {
    expected.seed = seed;
    if (expected.RandomBelow(3) != 1) break;
  }
  ctx.random.seed = seed;
  send(End).send(Enter);
  app::RunMainMenu(ctx);
  EXPECT_EQ(ctx.random.seed, expected.seed) << "exactly one draw for the Quit that survived";
}

TEST_F(MainMenuTest, ChosenHighlightStaysForTheNextActivation) {
  send(Down).send(Down).send(Enter).send("o");  // the calling run, with nothing selected
  check([&] { EXPECT_EQ(litRow(), kCallRow); });
  run();
}

}  // namespace

// For a screen reader: the menu's title when it opens, then the highlighted line and its
// description whenever the highlight moves.
TEST_F(MainMenuTest, TheHighlightedLineIsAnnouncedForAScreenReader) {
  term.showCells(true);
  console.repaintAll();
  std::vector<std::string> heard;
  check([&] { heard = term.announced; });
  send(Down).check([&] { heard.push_back(term.announced.back()); });
  send(End).check([&] { heard.push_back(term.announced.back()); });
  run();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].rfind("Main Menu. Configure Warbalon. Set Warbalon's Parameters"), 0u)
      << heard[0];
  EXPECT_EQ(heard[1], "Select Bird(s). Select Birds to call.");
  EXPECT_EQ(heard[2], "Quit. Exit Warbalon.");
}

// A page asks before it is closed while a dialog is open, not while the menu waits.
TEST_F(MainMenuTest, TheHostKnowsWhenTheUserIsInTheMiddleOfSomething) {
  std::vector<bool> seen;
  auto note = [&] { seen.push_back(term.busy); };
  check(note);
  send(Enter).check(note);  // the options dialog
  send(Esc).check(note);
  send(F1).check(note);  // help from the menu
  send(Esc).send(F10).check(note);
  run();
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false}));
  EXPECT_FALSE(term.busy) << "after Quit";
}

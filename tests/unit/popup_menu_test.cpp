// The pop-up menu on its own.
#include "tui/popup_menu.h"

#include "widget_fixture.h"

namespace {

class PopupMenuTest : public WidgetTest {
 protected:
  // At 30, 5: a frame, then the lines on rows 6-10 from column 31.
  PopupMenuTest() : menu(console, look) {
    menu.setCorner(30, 5);
    menu.setDescriptionPlace(2, 25);
    menu.addItem("Call", 11, 'C', "Call the birds");
    menu.addLine("-");
    menu.addItem("Pick", 12, 'P', "Pick some birds");
    menu.addLine("");
    menu.addItem("Quit", 13, 'Q', "Leave");
    menu.setHelpHook([this](uint16_t id) { helped.push_back(id); }, screen::kF1);
  }
  void SetUp() override {
    WidgetTest::SetUp();
    ASSERT_TRUE(menu.start());
  }
  // Fifteen columns, the length of "Pick some birds", the longest description. Shorter ones are
  // expected with blanks behind them, which proves that the longer text before was wiped.
  std::string description() { return text(25, 2, 16); }

  tui::PopupMenu menu;
  std::vector<uint16_t> helped;
};

TEST_F(PopupMenuTest, TheHighlightSkipsWhatCannotBeChosenAndWraps) {
  struct Step {
    uint16_t key;
    int line;
    const char* description;
  };
  const Step steps[] = {{screen::kDown, 3, "Pick some birds"},
                        {screen::kDown, 5, "Leave          "},
                        {screen::kDown, 1, "Call the birds "},
                        {screen::kUp, 5, "Leave          "},
                        {screen::kHome, 1, "Call the birds "},
                        {screen::kEnd, 5, "Leave          "},
                        {'x', 5, "Leave          "}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(key(menu, s.key), tui::Verdict::carryOn());
    EXPECT_EQ(menu.highlighted(), s.line);
    EXPECT_EQ(description(), s.description);
  }
}

TEST_F(PopupMenuTest, WaysToChoose) {
  struct Case {
    const char* name;
    std::function<tui::Verdict()> act;
    tui::Verdict verdict;
  };
  // Esc ends the menu with 0, so an item with the code 0 could not be told from leaving without a
  // choice.
  const Case cases[] = {
      {"Enter on the highlighted line", [&] { return key(menu, screen::kEnter); },
       tui::Verdict::done(11)},
      {"a hotkey, either case", [&] { return key(menu, 'p'); }, tui::Verdict::done(12)},
      {"Esc", [&] { return key(menu, screen::kEsc); }, tui::Verdict::done(0)},
      {"a click: its release chooses", [&] { return click(menu, 33, 10); }, tui::Verdict::done(13)},
      {"a press dragged to another line",
       [&] {
         // The press is on Call and the release on Pick, and the line under the release decides.
         // The verdicts of the press and the drag are not checked.
         mouse(menu, screen::kMouseDown, 33, 6);
         mouse(menu, screen::kMouseDrag, 33, 8);
         return mouse(menu, screen::kMouseUp, 33, 8);
       },
       tui::Verdict::done(12)},
      {"a click on a separator", [&] { return click(menu, 33, 7); }, tui::Verdict::carryOn()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts the menu anew, since most of the cases before it have ended it, and Home
    // puts the highlight on Call whatever line was left highlighted.
    ASSERT_TRUE(menu.start());
    key(menu, screen::kHome);
    EXPECT_EQ(c.act(), c.verdict);
  }
}

TEST_F(PopupMenuTest, EscCanBeRefusedAndF1AsksForHelpOnTheLine) {
  menu.setEscAllowed(false);
  EXPECT_EQ(key(menu, screen::kEsc), tui::Verdict::carryOn());
  key(menu, screen::kDown);
  // Help does not end the menu; the hook is called with the code of the highlighted item, here
  // Pick.
  EXPECT_EQ(key(menu, screen::kF1), tui::Verdict::carryOn());
  EXPECT_EQ(helped, std::vector<uint16_t>{12});
}

TEST_F(PopupMenuTest, WhatItDraws) {
  key(menu, screen::kDown);
  EXPECT_TRUE(pictures::Matches(screen(), "popup_menu_second_item"));
}

TEST_F(PopupMenuTest, ChoosingLeavesTheMenuOnScreenAndClearsTheDescription) {
  EXPECT_EQ(key(menu, 'q'), tui::Verdict::done(13));
  // The window outlives the choice, and it takes dispose() to remove it: the corner cell then
  // shows the shade character 176 instead of the frame.
  EXPECT_TRUE(menu.window().isOpen());
  EXPECT_EQ(text(25, 2, 6), "     ") << "no description";
  menu.dispose();
  EXPECT_EQ(ch(30, 5), 176);
}

}  // namespace

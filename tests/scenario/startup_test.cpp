// Start-up, the title window and the way out.
#include "app/main_sequence.h"
#include "harness.h"
#include "screen_picture.h"

using namespace keys;

namespace {

class StartupTest : public Harness {
 protected:
  // Quit until it survives the annoyance trigger.
  void quit() {
    for (int i = 0; i < 12; ++i) send(End).send(Enter);
  }
};

TEST_F(StartupTest, DesktopStatusBarAndTitleWindow) {
  // The title window over the desktop; the status bar with "WARBALON" and "Quillorax".
  check([&] {
    EXPECT_TRUE(pictures::Matches(screen(), "title_window"));
    EXPECT_FALSE(screen().cursorVisible());
  });
  send(Enter);
  // The menu over the desktop, its first line's description on the status bar; the title
  // window's place is desktop again.
  check([&] { EXPECT_TRUE(pictures::Matches(screen(), "main_menu_open")); });
  quit();
  EXPECT_EQ(runProgram(), 0);
}

TEST_F(StartupTest, OnlyEnterEscOrTheCloseIconCloseTheTitle) {
  struct Case {
    const char* name;
    std::string closer;
  };
  const Case cases[] = {{"Enter", Enter}, {"Esc", Esc}, {"close icon", Click(23, 4)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FakeClock clk;
    platform::FakeTerminal t(clk);
    screen::Console con(t, clk);
    // Keys and clicks that must leave the window open.
    for (const std::string& k :
         {std::string("a"), F1, F10, AltT, Click(22, 4), Click(24, 4), Click(40, 10), Space, Down})
      t.bytes(k);
    t.then([&] {
      EXPECT_EQ(con.screen().rowText(6, 37, 44), "Warbalon");
      // A page beside the screen says how to go on.
      EXPECT_EQ(t.hint, "To go on: Enter or Esc, or a click on \u25a0 at the window's top left");
    });
    t.bytes(c.closer);
    t.then([&] {
      EXPECT_EQ(t.hint, "") << "the hint outlives the title window";
      EXPECT_EQ(con.screen().at(40, 10).ch, 176) << "the desktop is back under the title";
      EXPECT_EQ(con.screen().rowText(7, 8, 25), "Configure Warbalon");
    });
    try {
      platform::HostFiles f;
      platform::FakeChildProcess kid;
      app::RunWarbalon(con, f, kid);
    } catch (const screen::Hangup&) {
    }
    EXPECT_TRUE(t.scriptDone());
  }
}

TEST_F(StartupTest, TypeAheadDoesNotReachTheMenu) {
  // Enter closes the title; the Down keys typed with it are thrown away, an extended key whole.
  send(Enter + Down + Down + "\x1b[");
  check([&] {
    EXPECT_EQ(attr(8, 7), 112) << "Configure Warbalon stays highlighted";
    EXPECT_EQ(attr(8, 9), 9);
  });
  send(Down);
  check([&] { EXPECT_EQ(attr(8, 9), 112); });
  quit();
  EXPECT_EQ(runProgram(), 0);
}

TEST_F(StartupTest, QuitLeavesTheFarewellTextAndTheTerminal) {
  send(Enter);
  quit();
  EXPECT_EQ(runProgram(), 0);
  EXPECT_FALSE(term.entered());
  std::string out = term.output();
  const std::string farewell =
      "\x1b[0;38;5;227;48;5;16m\x1b[H\x1b[2J"
      "Hey, thanks for using Quillorax's Warbalon, version 2.10.\r\n\r\n"
      "\x1b[0;38;5;87;48;5;16m"
      "For more information on butterflies, read\r\n"
      "\"THE BUTTERFLY AND I\" by Lord Pembly Quoddle\r\n\r\n"
      "\x1b[0;38;5;248;48;5;16m\x1b[0m\x1b[?25h";
  ASSERT_GE(out.size(), farewell.size());
  EXPECT_EQ(out.substr(out.size() - farewell.size()), farewell);
}

TEST_F(StartupTest, HangupEndsTheRunWithoutSpinning) {
  // The script ends while the title window waits: the terminal has gone.
  EXPECT_EQ(runProgram(), -1);
  EXPECT_TRUE(term.scriptDone());
}

}  // namespace

// Start-up, the title window and the way out.
#include "app/main_sequence.h"
#include "harness.h"

using namespace keys;

namespace {

class StartupTest : public Harness {
 protected:
  // Quit until it survives the annoyance trigger.
  void quit() {
    for (int i = 0; i < 12; ++i) send(End).send(Enter);
  }
  void expectTitleWindow() {
    EXPECT_EQ(ch(20, 4), 218);
    EXPECT_EQ(ch(60, 17), 217);
    EXPECT_EQ(attr(20, 4), 15);
    EXPECT_EQ(text(4, 22, 24), "[■]");
    EXPECT_EQ(attr(23, 4), 10);
    EXPECT_EQ(attr(22, 4), 15);
    EXPECT_EQ(text(6, 37, 44), "Warbalon");
    EXPECT_TRUE(attrs(6, 37, 44, 14));
    EXPECT_EQ(text(7, 26, 54), "The Bird and Butterfly Caller");
    EXPECT_TRUE(attrs(7, 26, 54, 15));
    EXPECT_EQ(text(8, 35, 46), "Version 2.10");
    EXPECT_TRUE(attrs(8, 35, 46, 7));
    EXPECT_EQ(text(13, 36, 52), "Home of Quillorax");
    EXPECT_TRUE(attrs(13, 36, 52, 9));
    const char* emblem[4] = {"   ▄█▄   ", " ▄█████▄ ", "▀███████▀", " ███ ███ "};
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(text(11 + r, 22, 30), emblem[r]) << "emblem row " << r;
      EXPECT_TRUE(attrs(11 + r, 22, 30, 10));
    }
    EXPECT_TRUE(attrs(5, 21, 59, 9)) << "the interior is blanks in colour 9";
    EXPECT_EQ(text(25, 15, 23), "Quillorax");
    EXPECT_TRUE(attrs(25, 15, 23, 112));
  }
  void expectDesktopOutside(int x1, int y1, int x2, int y2) {
    for (int r = 1; r <= 24; ++r)
      for (int c = 1; c <= 80; ++c) {
        if (c >= x1 && c <= x2 && r >= y1 && r <= y2) continue;
        ASSERT_EQ(ch(c, r), 176) << c << "," << r;
        ASSERT_EQ(attr(c, r), 29) << c << "," << r;
      }
  }
};

TEST_F(StartupTest, DesktopStatusBarAndTitleWindow) {
  check([&] {
    expectTitleWindow();
    expectDesktopOutside(20, 4, 60, 17);
    EXPECT_EQ(text(25, 2, 9), "WARBALON");
    EXPECT_TRUE(attrs(25, 2, 9, 116));
    EXPECT_EQ(ch(12, 25), 179);
    EXPECT_TRUE(attrs(25, 1, 1, 112) && attrs(25, 10, 80, 112));
    EXPECT_FALSE(screen().cursorVisible());
  });
  send(Enter);
  check([&] {
    // The menu over the desktop; the title window's place is desktop again.
    expectDesktopOutside(5, 5, 28, 16);
    EXPECT_EQ(text(25, 13, 37), "Set Warbalon's Parameters");
    EXPECT_TRUE(attrs(25, 13, 80, 112));
  });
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
    t.then([&] { EXPECT_EQ(con.screen().rowText(6, 37, 44), "Warbalon"); });
    t.bytes(c.closer);
    t.then([&] {
      EXPECT_EQ(con.screen().at(40, 10).ch, 176) << "the desktop is back under the title";
      EXPECT_EQ(con.screen().rowText(7, 8, 25), "Configure Warbalon");
    });
    try {
      platform::PosixFiles f;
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

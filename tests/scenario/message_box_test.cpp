// The message box and the prompt box: layout, keys, mouse and the stay after the choice.
#include "tui/message_box.h"

#include "harness.h"
#include "screen_picture.h"
#include "ui/pad_centre.h"

using namespace keys;

namespace {

constexpr tui::FormCode kGoOn = tui::EndCode(9);

class MessageBoxTest : public Harness {
 protected:
  void SetUp() override {
    console.start();
    screen().fill(176, 29);
  }
};

TEST_F(MessageBoxTest, WidthHeightAndPlaceFollowTheLinesAndTheTitle) {
  struct Case {
    std::string title;
    std::vector<std::string> lines;
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      // 50-wide text: 52 columns by 10 rows at 14-65, 7-16.
      {" AnnoyWare!!! ", {"", std::string(50, 'x'), "", "", "", ""}, 14, 7, 65, 16},
      // Short lines: the title + 10 decides.
      {" A long title here ", {"hi"}, 24, 10, 54, 14},
      // Nothing long: 12 at least.
      {"", {"a"}, 33, 10, 46, 14},
      // Too wide for the screen: 76.
      {"t", {std::string(90, 'y')}, 1, 10, 78, 14},
      // As wide as the screen, or a column short of it: with the frame it would not fit.
      {"t", {std::string(80, 'y')}, 1, 10, 78, 14},
      {"t", {std::string(79, 'y')}, 1, 10, 78, 14},
      // The widest that fits with its frame.
      {"t", {std::string(78, 'y')}, 1, 10, 80, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    tui::MessageBox box(console, 1, c.title);
    for (const std::string& l : c.lines) box.addLine(l);
    term.then([&] {
      EXPECT_EQ(ch(c.x1, c.y1), 218);
      EXPECT_EQ(ch(c.x2, c.y2), 217);
      if (c.x2 < 80) {
        EXPECT_EQ(ch(c.x2 + 1, c.y2), 176);
      }
      if (c.x1 > 1) {
        EXPECT_EQ(ch(c.x1 - 1, c.y1), 176);
      }
      int shown = std::min(int(c.lines[0].size()), c.x2 - c.x1 - 1);
      EXPECT_EQ(text(c.y1 + 1, c.x1 + 1, c.x1 + shown), c.lines[0].substr(0, size_t(shown)))
          << "lines from interior column 1";
    });
    term.bytes(Enter);
    EXPECT_EQ(box.show(), tui::FormCode::Finished);
  }
}

TEST_F(MessageBoxTest, LinesColoursOkButtonAndShadow) {
  tui::MessageBox box(console, 1, " Whoops! ");
  box.addLine("");
  box.addLine(ui::PadCentre("The File, Warbalon.HLP is missing.", 50));
  box.addLine("");
  check([&] {
    // 52 x 7 at (14, 9); OK from interior column (52 - 8) div 2 = 22, on the row after the
    // last line, focused, with its shadow in black on the body's red.
    EXPECT_TRUE(pictures::Matches(screen(), "message_box_whoops"));
  });
  send(Enter);
  int64_t before = clock.nowUs();
  EXPECT_EQ(box.show(), tui::FormCode::Finished);
  EXPECT_GE(clock.nowUs() - before, 100'000 + 1'000'000) << "stays 100 ms after the choice";
  EXPECT_EQ(ch(14, 9), 176) << "the screen under it is back";
}

TEST_F(MessageBoxTest, EveryWayToCloseIt) {
  struct Case {
    const char* name;
    std::string keys;
    tui::FormCode code;
  };
  const Case cases[] = {{"Enter", Enter, tui::FormCode::Finished},
                        {"o", "o", tui::FormCode::Finished},
                        {"O", "O", tui::FormCode::Finished},
                        {"Esc", Esc, tui::FormCode::Escaped},
                        {"click OK", Click(37, 13), tui::FormCode::Finished},
                        {"close icon", Click(17, 9), tui::FormCode::Escaped}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tui::MessageBox box(console, 1, " Whoops! ");
    for (int i = 0; i < 3; ++i) box.addLine(std::string(50, ' '));
    // Keys that do not close it.
    for (const std::string& k : {std::string("x"), F10, Space, Tab, Click(30, 13), Click(16, 9)})
      term.bytes(k);
    term.bytes(c.keys);
    EXPECT_EQ(box.show(), c.code);
    EXPECT_TRUE(term.scriptDone());
    EXPECT_EQ(ch(14, 9), 176);
  }
}

TEST_F(MessageBoxTest, ShownTwiceItIsTheSameBoxEachTime) {
  tui::PromptBox box(console, 1, " Again ");
  box.addLine("twice");
  auto drawn = [&] {
    check([&] {
      EXPECT_EQ(text(11, 31, 35), "twice");
      EXPECT_TRUE(attrs(12, 31, 32, 47)) << "OK has the focus";
    });
  };
  drawn();
  send(Tab).send(Enter);
  EXPECT_EQ(box.show(), tui::FormCode::Escaped);
  drawn();
  send(Enter);
  EXPECT_EQ(box.show(), tui::FormCode::Finished) << "the second run starts on the first button";
  EXPECT_TRUE(term.scriptDone());
  EXPECT_EQ(ch(30, 10), 176);
}

// The program's buttons keep the toolkit's green, but a box draws them in the form colours it
// is handed, as every form does.
TEST_F(MessageBoxTest, ItsButtonsTakeTheLookItIsGiven) {
  tui::Look look;
  look.form[tui::kFormButtons][tui::kFocused] = 0x4e;
  tui::MessageBox box(console, 1, " Again ");
  box.setLook(look);
  box.addLine("twice");
  // "  ~O~K  " from column 35, focused: the look's text, and its hotkey shade as it was.
  check([&] { EXPECT_EQ(attrRow(12, 35, 38), "4E 4E 2E 4E"); });
  send(Enter);
  box.show();
}

TEST_F(MessageBoxTest, CtrlF5MovesItWithItsContents) {
  tui::MessageBox box(console, 1, " Move ");
  box.addLine("line one");
  send(CtrlF5).send(Left).send(Left).send(Up).send(Enter);
  check([&] {
    EXPECT_EQ(ch(29, 9), 218) << "from (31, 10), two left and one up";
    EXPECT_EQ(text(10, 30, 37), "line one");
    EXPECT_EQ(ch(48, 14), 176) << "the old place is desktop again";
  });
  send("o");
  box.show();
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(ch(c, r), 176);
}

TEST_F(MessageBoxTest, PromptBoxButtonsGapsFocusAndCodes) {
  auto make = [&](tui::PromptBox& box) {
    box.addLine("");
    box.addLine(ui::PadCentre("This is going to be a REALLY long", 44));
    box.addLine("");
    box.setButton(1, " Gee, Thanks ", tui::FormCode::Finished);
    box.setButton(2, " Gee, Thanks ", tui::FormCode::Finished);
    box.setButton(3, " Gee, Thanks ", tui::FormCode::Finished);
  };
  {
    tui::PromptBox box(console, 1, " Super Long Delay ");
    make(box);
    check([&] {
      // 46 wide at 17-62; buttons at interior columns 1, 15, 29.
      EXPECT_EQ(ch(17, 9), 218);
      EXPECT_EQ(text(13, 18, 30), " Gee, Thanks ");
      EXPECT_TRUE(attrs(13, 18, 30, 47));
      EXPECT_EQ(text(13, 32, 44), " Gee, Thanks ");
      EXPECT_TRUE(attrs(13, 32, 44, 32));
      EXPECT_EQ(text(13, 46, 58), " Gee, Thanks ");
    });
    send(Tab).send(Tab);
    check([&] { EXPECT_TRUE(attrs(13, 46, 58, 47)); });
    send(Enter);
    EXPECT_EQ(box.show(), tui::FormCode::Finished);
  }
  struct Case {
    const char* name;
    std::string keys;
    tui::FormCode code;
  };
  const Case cases[] = {{"Enter on the first", Enter, kGoOn},
                        {"Tab, Enter", Tab + Enter, tui::FormCode::Escaped},
                        {"Shift-Tab wraps", "\x1b[Z" + Enter, tui::FormCode::Escaped},
                        {"F10", F10, tui::FormCode::Finished},
                        {"Esc", Esc, tui::FormCode::Escaped},
                        {"hotkey", "c", tui::FormCode::Escaped},
                        {"click the second", Click(45, 12), tui::FormCode::Escaped}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tui::PromptBox box(console, 1, " Super Long Delay ");
    box.addLine("");
    box.addLine(std::string(44, ' '));
    box.setButton(1, " Delay Away ", kGoOn);
    box.setButton(2, " ~C~hicken Out ", tui::FormCode::Escaped);
    if (c.keys == Tab + Enter) {
      term.bytes(Tab).bytes(Enter);
    } else {
      term.bytes(c.keys);
    }
    EXPECT_EQ(box.show(), c.code);
  }
}

}  // namespace

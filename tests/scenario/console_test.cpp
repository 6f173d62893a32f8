// The console: the event reader, timed waits, resizes and the terminal going away.
#include "harness.h"

using namespace keys;

namespace {

class ConsoleTest : public Harness {
 protected:
  void SetUp() override { console.start(); }
};

TEST_F(ConsoleTest, LoneEscAfterSilenceAndSequencesSplitAcrossReads) {
  term.bytes("\x1b").bytes("\x1b[").more("B").bytes("\x1b").more("t");
  EXPECT_EQ(console.nextEvent().code, tui::kEsc);
  EXPECT_EQ(console.nextEvent().code, tui::kDown);
  EXPECT_EQ(console.nextEvent().code, tui::kAltT);
}

TEST_F(ConsoleTest, DoubleClickIsASecondPressOnTheSameCellInTime) {
  term.bytes(Click(5, 5)).bytes(Press(5, 5), 200);        // within the double-click time
  term.bytes(Click(5, 5), 1000).bytes(Press(6, 5), 100);  // late, then another cell
  EXPECT_EQ(console.nextEvent().code, tui::kMouseDown);
  EXPECT_EQ(console.nextEvent().code, tui::kMouseUp);
  EXPECT_EQ(console.nextEvent().code, tui::kDoubleClick);
  EXPECT_EQ(console.nextEvent().code, tui::kMouseDown);
  EXPECT_EQ(console.nextEvent().code, tui::kMouseUp);
  EXPECT_EQ(console.nextEvent().code, tui::kMouseDown);
}

TEST_F(ConsoleTest, ALargerTerminalCentresTheScreenAndMouseCellsFollow) {
  term.setSize(100, 31);
  console.repaintAll();
  screen().put(1, 1, 'A', 0x1F);
  console.render();
  std::string out = term.takeOutput();
  EXPECT_NE(out.find("\x1b[4;11H"), std::string::npos) << "offset (10, 3)";
  // A press in the black margin is dropped; a release there is kept at the edge.
  term.bytes(Press(5, 5)).bytes(Press(11, 4)).bytes(Release(200, 2));
  tui::Event ev = console.nextEvent();
  EXPECT_EQ(ev.code, tui::kMouseDown);
  EXPECT_EQ(ev.col, 1);
  EXPECT_EQ(ev.row, 1);
  ev = console.nextEvent();
  EXPECT_EQ(ev.code, tui::kMouseUp);
  EXPECT_EQ(ev.col, 80);
  EXPECT_EQ(ev.row, 1);
}

TEST_F(ConsoleTest, ATooSmallTerminalShowsOneLineAndIsRepaintedWhenLargeAgain) {
  console.setProgramName("Warbalon");
  screen().fill(176, 29);
  console.render();
  term.takeOutput();
  std::string msg;
  term.resize(60, 20).bytes(Click(5, 5)).bytes("a").then([&] { msg = term.takeOutput(); });
  term.resize(80, 25).bytes("b");
  EXPECT_EQ(console.nextEvent().code, 'b') << "no key or click acts on a screen not shown";
  EXPECT_NE(msg.find("Warbalon needs a terminal of at least 80 x 25; this one is\r\n60 x 20."),
            std::string::npos)
      << "wrapped at the terminal's width";
  std::string out = term.takeOutput();
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos) << "cleared and repainted whole";
  EXPECT_GT(out.size(), 2000u);
}

TEST_F(ConsoleTest, TimedWaitsTakeNoRealTimeAndRepaintOnResizeWithoutReadingInput) {
  console.render();
  term.takeOutput();
  int64_t before = clock.nowUs();
  term.resize(90, 25).duringWait([&] { term.typeAhead("k"); });
  console.delay(90'000);
  EXPECT_EQ(clock.nowUs() - before, 90'000'000);
  EXPECT_NE(term.takeOutput().find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(console.nextEvent().code, 'k') << "the key waits in the type-ahead";
}

TEST_F(ConsoleTest, FlushKeyboardDiscardsTypeAheadAndHalfSequencesWithoutWaiting) {
  term.typeAhead("abc\x1b[B\x1b[");
  int64_t before = clock.nowUs();
  console.flushKeyboard();
  EXPECT_EQ(clock.nowUs(), before) << "never waits";
  // Had the half sequence survived, this key would have ended it.
  term.bytes("z", 0);
  EXPECT_EQ(console.nextEvent().code, 'z');
}

TEST_F(ConsoleTest, AHangupEndsTheWait) { EXPECT_THROW(console.nextEvent(), tui::Hangup); }

TEST_F(ConsoleTest, FramesWriteOnlyWhatChanged) {
  console.render();
  term.takeOutput();
  console.render();
  EXPECT_EQ(term.takeOutput(), "") << "nothing changed, nothing written";
  screen().write(10, 3, "Hi", 0x1E);
  console.render();
  EXPECT_EQ(term.takeOutput(), "\x1b[3;10H\x1b[38;5;227;48;5;19mHi");
}

}  // namespace

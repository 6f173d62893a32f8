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
  EXPECT_EQ(console.nextEvent().code, screen::kEsc);
  EXPECT_EQ(console.nextEvent().code, screen::kDown);
  EXPECT_EQ(console.nextEvent().code, screen::kAltT);
}

TEST_F(ConsoleTest, DoubleClickIsASecondPressOnTheSameCellInTime) {
  term.bytes(Click(5, 5)).bytes(Press(5, 5), 200);        // within the double-click time
  term.bytes(Click(5, 5), 1000).bytes(Press(6, 5), 100);  // late, then another cell
  EXPECT_EQ(console.nextEvent().code, screen::kMouseDown);
  EXPECT_EQ(console.nextEvent().code, screen::kMouseUp);
  EXPECT_EQ(console.nextEvent().code, screen::kDoubleClick);
  EXPECT_EQ(console.nextEvent().code, screen::kMouseDown);
  EXPECT_EQ(console.nextEvent().code, screen::kMouseUp);
  EXPECT_EQ(console.nextEvent().code, screen::kMouseDown);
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
  screen::Event ev = console.nextEvent();
  EXPECT_EQ(ev.code, screen::kMouseDown);
  EXPECT_EQ(ev.col, 1);
  EXPECT_EQ(ev.row, 1);
  ev = console.nextEvent();
  EXPECT_EQ(ev.code, screen::kMouseUp);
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

TEST_F(ConsoleTest, AHangupEndsTheWait) { EXPECT_THROW(console.nextEvent(), screen::Hangup); }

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

// A run of timed waits keeps its length when the host wakes the program late (a browser's
// background tab): each wait starts where the last was meant to end.
TEST_F(ConsoleTest, ChainedWaitsKeepTheirTimeWhenWokenLate) {
  int64_t t0 = clock.nowUs();
  term.duringWait([&] { clock.advanceUs(700'000); });
  console.delay(1000);
  EXPECT_EQ(clock.nowUs(), t0 + 1'700'000) << "woken 0.7 s late";
  console.delay(1000);
  EXPECT_EQ(clock.nowUs(), t0 + 2'000'000) << "the next wait makes up for it";
  EXPECT_EQ(console.timelineNow(), t0 + 2'000'000);
}

// What is not a run of waits starts afresh: a wait for input, a stop and continue (the time
// stopped is not made up for), a child process.
TEST_F(ConsoleTest, InputAContinueOrAChildStartTheNextWaitFromNow) {
  console.delay(1000);
  term.bytes("a", 3000);
  EXPECT_EQ(console.nextEvent().code, 'a');
  int64_t t = clock.nowUs();
  console.delay(1000);
  EXPECT_EQ(clock.nowUs(), t + 1'000'000) << "after input";

  term.resize(80, 25);
  console.delay(1000);  // the continue comes at once; the wait runs its course
  clock.advanceUs(4'000'000);
  t = clock.nowUs();
  console.delay(1000);
  EXPECT_EQ(clock.nowUs(), t + 1'000'000) << "after a continue";

  console.delay(1000);
  console.handOver();
  clock.advanceUs(4'000'000);
  console.takeBack();
  t = clock.nowUs();
  console.delay(1000);
  EXPECT_EQ(clock.nowUs(), t + 1'000'000) << "after a child";
}

// A host that draws cells itself is given the screen as video memory, only when it changed,
// and no terminal bytes.
TEST_F(ConsoleTest, ACellDisplayGetsTheScreenAsVideoMemory) {
  term.showCells(true);
  console.repaintAll();
  screen().fill(176, 0x1D);
  screen().put(80, 25, 'Z', 0x4E);
  console.render();
  EXPECT_EQ(term.framesShown, 1);
  EXPECT_EQ(term.shown.size(), 4000u);
  EXPECT_EQ(term.shownChar(1, 1), 176);
  EXPECT_EQ(term.shownAttr(1, 1), 0x1D);
  EXPECT_EQ(term.shownChar(80, 25), 'Z');
  EXPECT_EQ(term.shownAttr(80, 25), 0x4E);
  EXPECT_EQ(term.cursorCol, 0) << "the cursor is hidden";
  console.render();
  EXPECT_EQ(term.framesShown, 1) << "nothing changed, nothing shown";
  screen().put(2, 1, 'x', 0x1D);
  console.render();
  EXPECT_EQ(term.framesShown, 2);
  EXPECT_EQ(console.lastFrame().cells, 1u);
  console.repaintAll();
  console.render();
  EXPECT_EQ(term.framesShown, 3) << "a repaint shows all again";
  EXPECT_EQ(term.takeOutput(), "");
}

// After the screen is left, plain output reaches a cell display as a teletype leaves it: the
// colour, a clear, lines that scroll at the bottom, the cursor after them when finished.
TEST_F(ConsoleTest, PlainOutputToACellDisplayIsATeletype) {
  term.showCells(true);
  console.stop();
  console.consoleColour(0x07);
  console.consoleClear();
  EXPECT_EQ(term.shownChar(1, 1), ' ');
  EXPECT_EQ(term.shownAttr(40, 12), 0x07);
  console.consoleColour(0x0E);
  console.consoleLine("Hey, thanks");
  EXPECT_EQ(term.shownChar(1, 1), 'H');
  EXPECT_EQ(term.shownAttr(1, 1), 0x0E);
  EXPECT_EQ(term.cursorCol, 0);
  console.consoleFinish();
  EXPECT_EQ(term.cursorCol, 1);
  EXPECT_EQ(term.cursorRow, 2);
  for (int i = 2; i <= 26; ++i) console.consoleLine("line " + std::to_string(i));
  EXPECT_EQ(term.shownChar(1, 1), 'l') << "the first line scrolled away";
  EXPECT_EQ(term.shownChar(6, 1), '3');
  EXPECT_EQ(term.shownChar(6, 24), '2');
  EXPECT_EQ(term.shownChar(7, 24), '6');
  EXPECT_EQ(term.shownChar(1, 25), ' ');
  EXPECT_EQ(term.cursorRow, 25);
  EXPECT_EQ(term.takeOutput(), "");
}

// Words for a screen reader go with the next frame, in UTF-8, trimmed, several joined.
TEST_F(ConsoleTest, AnnouncementsGoWithTheNextFrame) {
  term.showCells(true);
  console.announce("  Set Options  ");
  console.announce("\xfb Eastern Bluebird");
  console.announce("   ");
  EXPECT_TRUE(term.announced.empty()) << "not before the frame";
  console.render();
  ASSERT_EQ(term.announced.size(), 1u);
  EXPECT_EQ(term.announced[0], "Set Options. \u221a Eastern Bluebird");
  console.render();
  EXPECT_EQ(term.announced.size(), 1u);
}

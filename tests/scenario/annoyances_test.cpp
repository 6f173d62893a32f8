// The annoyances: the dispatcher, the message boxes, the CPU rest, the pope and the delay.
#include "annoy/annoyances.h"

#include "app/main_menu.h"
#include "harness.h"
#include "screen_picture.h"
#include "ui/pad_centre.h"

using namespace keys;

namespace {

// The tests queue keys and checks first and then call the annoyance, which works through them in
// order as it waits for input or time.
class AnnoyTest : public Harness {
 protected:
  void SetUp() override { prepare(); }
  // Finds the title anywhere in the row, so it says nothing of the column.
  bool boxTitled(int row, const std::string& title) {
    return text(row, 1, 80).find(title) != std::string::npos;
  }
};

// The box that annoyance n opens, known by its title and row, and the keys that take it from there
// to its end.
struct Dispatch {
  int n;
  int titleRow;
  std::string title;
  std::vector<std::string> closers;
};

TEST_F(AnnoyTest, EachNumberRunsItsOwnAnnoyanceAfterTheBoxHowEverItCloses) {
  const Dispatch table[] = {
      {1, 7, " Annoying File List ", {Enter, Esc}},
      {2, 8, " Find the Magic Pope ", {Esc, Enter}},
      {3, 9, " Annoying Walrus  ", {Enter}},
      {4, 7, " Super Long Delay ", {Enter, Esc}},
      {5, 6, " Annoying Poetry by Pimblo Quaxter ", {Enter}},
      {6, 8, " Annoying Shameless Plug ", {Enter}},
      {7, 8, " Annoying CPU Rest ", {}},
  };
  for (const Dispatch& d : table) {
    SCOPED_TRACE(d.title);
    pickAnnoyance(d.n);
    check([&] {
      EXPECT_TRUE(boxTitled(7, " AnnoyWare!!! "));
      EXPECT_EQ(ch(14, 7), 218) << "52 x 10 at (14, 7)";
      EXPECT_EQ(ch(65, 16), 217);
      EXPECT_EQ(ch(16, 7), 196) << "no close icon";
      EXPECT_EQ(attr(14, 7), 76);
      EXPECT_EQ(text(9, 15, 64), ui::PadCentre("Looks like you were silly enough to have", 50));
    });
    send(Esc);  // Esc still leads to an annoyance
    if (d.n == 7) {
      term.duringWait([&] {});  // the exploding steps and the rest read no input
    } else {
      // Queued behind the Esc, so it looks at the screen once the first box has closed and the
      // annoyance's own box is up.
      check([&] { EXPECT_TRUE(boxTitled(d.titleRow, d.title)) << text(d.titleRow, 1, 80); });
    }
    for (const std::string& k : d.closers) send(k);
    int64_t before = clock.nowUs();
    annoy::ShowAnnoyWare(ctx);
    EXPECT_TRUE(term.scriptDone());
    // Only a lower bound: the wait for the Esc and the steps of the explosion are in the measured
    // time as well.
    if (d.n == 7) {
      EXPECT_GE(clock.nowUs() - before, 15'000'000);
    }
    term.takeOutput();
  }
}

TEST_F(AnnoyTest, MessageBoxesInTheAnnoyPalette) {
  // The corners are inclusive: the walrus from 19 to 60 is 42 columns wide, 40 of them inside the
  // frame.
  struct Box {
    void (*run)(ui::Context&);
    int x1, y1, x2, y2;
    std::string title;
    std::vector<std::string> lines;  // interior rows 2 onwards
  };
  const Box boxes[] = {
      {annoy::AnnoyingWalrus,
       19,
       9,
       60,
       15,
       " Annoying Walrus  ",
       {ui::PadCentre("The Walrus is Quentin.", 40)}},
      {annoy::AnnoyingPoetry,
       14,
       6,
       65,
       17,
       " Annoying Poetry by Pimblo Quaxter ",
       {ui::PadCentre("BIG AND SMALL", 50), std::string(50, ' '),
        ui::PadCentre("Big is not small,", 50), ui::PadCentre("Small is not big.", 50),
        ui::PadCentre("Big, small, big, small,", 50), ui::PadCentre("Big, small, big.", 50)}},
      {annoy::AnnoyingShamelessPlug,
       19,
       8,
       60,
       16,
       " Annoying Shameless Plug ",
       {ui::PadCentre("Thanks for using Warbalon.", 40),
        ui::PadCentre("Now try Tallyzap, version 3.00", 40),
        ui::PadCentre("It's available on many fine BBSs.", 40)}},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.title);
    check([&] {
      EXPECT_EQ(ch(b.x1, b.y1), 218);
      EXPECT_EQ(ch(b.x2, b.y2), 217);
      EXPECT_EQ(attr(b.x1, b.y1), 95);
      EXPECT_EQ(ch(b.x1 + 2, b.y1), 196) << "no close icon";
      EXPECT_TRUE(boxTitled(b.y1, b.title));
      // The first column of the centred title. The walrus: 42 columns less a title of 18 leave 24,
      // half of that is 12, so the title starts at column 31, in a colour other than the frame's.
      EXPECT_EQ(attr(b.x1 + (b.x2 - b.x1 + 1 - int(b.title.size())) / 2, b.y1), 91);
      for (size_t i = 0; i < b.lines.size(); ++i) {
        EXPECT_EQ(text(b.y1 + 2 + int(i), b.x1 + 1, b.x1 + int(b.lines[i].size())), b.lines[i]);
        EXPECT_EQ(attr(b.x1 + 1, b.y1 + 2 + int(i)), 90);
      }
      // The row between the frame and the first text row stays blank, which is why the lines above
      // are counted from y1 + 2.
      EXPECT_EQ(text(b.y1 + 1, b.x1 + 1, b.x2 - 1), std::string(size_t(b.x2 - b.x1 - 1), ' '));
    });
    send(Esc);
    b.run(ctx);
    // The background character stands at the corner again, so the box has taken itself off the
    // screen before returning.
    EXPECT_EQ(ch(b.x1, b.y1), 176);
  }
}

TEST_F(AnnoyTest, KeysTypedAtTheEndAreThrownAwayOnlyWhereTheAnnoyanceSaysSo) {
  struct Case {
    const char* name;
    void (*run)(ui::Context&);
    std::vector<std::string> keys;  // the last one closes it, with an "x" typed behind
    bool flushed;
  };
  // The delay's keys leave at box 2, so its flush is tested without sitting through the 90 s.
  const Case cases[] = {
      {"walrus", annoy::AnnoyingWalrus, {Enter}, true},
      {"poetry", annoy::AnnoyingPoetry, {Enter}, false},
      {"plug", annoy::AnnoyingShamelessPlug, {Enter}, false},
      {"pope", annoy::FindTheMagicPope, {Esc, Enter}, false},
      {"file list", annoy::AnnoyingFileList, {Enter, F10}, true},
      {"delay", annoy::SuperLongDelay, {Enter, Tab + Enter}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i + 1 < c.keys.size(); ++i) send(c.keys[i]);
    // Sent in one piece with the closing key, so that the x is already waiting when the annoyance
    // ends.
    send(c.keys.back() + "x");
    c.run(ctx);
    // The y comes after the annoyance has returned and marks the end of the queue: read first, it
    // shows that the x was thrown away.
    term.bytes("y");
    uint16_t next = console.nextEvent().code;
    EXPECT_EQ(next, c.flushed ? 'y' : 'x');
    // With the x kept, the y is still waiting; it is read here so that the next case starts with
    // no keys left over.
    if (next == 'x') console.nextEvent();
  }
}

TEST_F(AnnoyTest, CpuRestExplodesThenRestsFifteenSecondsReadingNothing) {
  std::vector<int> widths;
  // Each step of the explosion is a 10 ms wait: look at how wide the area is at each.
  for (int i = 0; i < 30; ++i)
    term.duringWait([&, i] {
      int w = 0;
      // Row 11 runs through the box; a cell counts when it is blank and in the box's colour, so
      // the sum is the width of the area opened so far.
      for (int c = 15; c <= 65; ++c) w += attr(c, 11) == 90 && ch(c, 11) == ' ';
      widths.push_back(w);
      // Typed at the first step, the k has to outlast both the explosion and the rest to be found
      // at the end.
      if (i == 0) term.typeAhead("k");
    });
  int64_t before = clock.nowUs();
  annoy::AnnoyingCpuRest(ctx);
  int64_t took = clock.nowUs() - before;
  // Ends the test if there were too few waits, since the lines below index widths and need steps
  // to compare.
  ASSERT_GE(widths.size(), 5u);
  int steps = int(widths.size()) - 1;  // the last wait is the rest
  // Exact, so any further wait would show. Twelve waits, say, are 11 steps and the rest: 110'000 +
  // 15'000'000 = 15'110'000 us.
  EXPECT_EQ(took, steps * 10'000 + 15'000'000);
  // Stops short of the last entry: during the rest row 11 carries text, which breaks up the blank
  // cells being counted.
  for (int i = 1; i < steps; ++i) EXPECT_GE(widths[size_t(i)], widths[size_t(i) - 1]) << i;
  EXPECT_LT(widths[0], 10) << "it starts small, in the centre";
  EXPECT_EQ(ch(40, 11), 176) << "closed by itself";
  EXPECT_EQ(console.nextEvent().code, 'k') << "keys typed during the rest are kept";
}

TEST_F(AnnoyTest, CpuRestWindow) {
  term.duringWait([] {});
  for (int i = 0; i < 40; ++i)
    term.duringWait([&] {
      // While the box is still growing its corner has not reached (15, 8); the texts are looked
      // for only in waits that have the full frame up.
      if (ch(15, 8) != 218) return;
      EXPECT_TRUE(boxTitled(8, " Annoying CPU Rest "));
      EXPECT_EQ(text(10, 22, 59), "All of the work that your CPU has been");
      EXPECT_EQ(text(11, 22, 58), "performing is really making it tired.");
      EXPECT_EQ(text(12, 22, 59), "We're going to give it a nice rest for");
      EXPECT_EQ(text(13, 28, 53), "The next 15 seconds or so.");
      EXPECT_EQ(attr(28, 13), 90);
    });
  annoy::AnnoyingCpuRest(ctx);
}

TEST_F(AnnoyTest, FindTheMagicPope) {
  check([&] {
    EXPECT_EQ(ch(26, 8), 218);
    EXPECT_TRUE(boxTitled(8, " Find the Magic Pope "));
    EXPECT_EQ(ch(28, 8), 196) << "no close icon";
    EXPECT_EQ(text(9, 27, 53), "St. Morvath" + std::string(16, ' '));
    EXPECT_TRUE(attrs(9, 27, 53, 112));
    EXPECT_EQ(text(16, 27, 53), "St. Corvin" + std::string(17, ' '));
    EXPECT_TRUE(attrs(16, 27, 53, 9));
  });
  // Nine Downs go from the first name to the tenth. The list shows eight rows, 9 to 16, so it
  // scrolls by two: the third name stands in row 9 and the highlighted tenth in row 16.
  for (int i = 0; i < 9; ++i) send(Down);
  send(Space);
  check([&] {
    EXPECT_EQ(text(9, 27, 36), "St. Aldo I") << "scrolled past the eighth";
    EXPECT_EQ(text(16, 27, 35), "St. Tullo");
    EXPECT_TRUE(attrs(16, 27, 53, 112));
  });
  send(Enter);
  check([&] {
    EXPECT_EQ(ch(19, 6), 218) << "Sorry: 42 x 12 at (19, 6)";
    EXPECT_EQ(ch(60, 17), 217);
    EXPECT_EQ(text(6, 21, 23), "[■]") << "with a close icon";
    EXPECT_EQ(attr(19, 6), 76);
    EXPECT_EQ(text(8, 20, 59), ui::PadCentre("Sorry, that's not the Magic Pope.", 40));
    EXPECT_EQ(text(13, 20, 59), ui::PadCentre("in papal software.", 40));
  });
  // Column 22 is the middle of the close icon at columns 21 to 23, so this box is closed by the
  // mouse.
  send(Click(22, 6));
  annoy::FindTheMagicPope(ctx);
  EXPECT_TRUE(term.scriptDone());
  EXPECT_EQ(ch(19, 6), 176);
}

// One way through the four boxes: an entry of keys for each box answered, and whether the delay
// follows.
struct DelayPath {
  const char* name;
  std::vector<std::string> keys;
  bool delayed;
};

class DelayPathTest : public AnnoyTest, public ::testing::WithParamInterface<DelayPath> {};

TEST_P(DelayPathTest, TheChainEndsAtTheFirstAnswerThatIsNotGoOn) {
  const DelayPath& p = GetParam();
  for (const std::string& k : p.keys) send(k);
  bool sawWindow = false;
  // The first timed wait of the delay is passed over and the window is looked for in the second,
  // where a q is also typed for the final flush to throw away.
  if (p.delayed)
    term.duringWait([&] {}).duringWait([&] {
      sawWindow = text(12, 31, 49) == "   Now Delaying.   ";
      if (!sawWindow) ADD_FAILURE() << "[" << text(12, 1, 80) << "] at " << clock.nowUs();
      term.typeAhead("q");
    });
  int64_t before = clock.nowUs();
  annoy::SuperLongDelay(ctx);
  int64_t took = clock.nowUs() - before;
  EXPECT_TRUE(term.scriptDone());
  // Each entry costs 1.1 s on the test's clock, however many keys it holds: Tab + Enter counts
  // once. So Enter then Esc takes 2.2 s and 30 ms more for the Esc, and four Enters with the delay
  // take 94.4 s.
  int64_t keysTime = int64_t(p.keys.size()) * (1'000'000 + 100'000);
  for (const std::string& k : p.keys) keysTime += k == Esc ? 30'000 : 0;  // telling Esc alone
  EXPECT_EQ(took, keysTime + (p.delayed ? 90'000'000 : 0));
  EXPECT_EQ(sawWindow, p.delayed);
  // If the q or any other key were left, it would be read before this z.
  term.bytes("z");
  EXPECT_EQ(console.nextEvent().code, 'z') << "the keyboard is flushed at the end";
}

// Esc and F10 in box 1 go on as Enter does, while in the later boxes they end the chain; the paths
// cover both sides of that difference.
INSTANTIATE_TEST_SUITE_P(
    Paths, DelayPathTest,
    ::testing::Values(DelayPath{"first_buttons_all_the_way", {Enter, Enter, Enter, Enter}, true},
                      DelayPath{"chicken_out_at_box_2", {Enter, Tab + Enter}, false},
                      DelayPath{"give_up_at_box_4", {Enter, Enter, Enter, ShiftTab + Enter}, false},
                      DelayPath{"esc_in_box_1_goes_on", {Esc, Enter, Enter, Enter}, true},
                      DelayPath{"f10_in_box_1_goes_on", {F10, Enter, Enter, Enter}, true},
                      DelayPath{"esc_in_box_2", {Enter, Esc}, false},
                      DelayPath{"f10_in_box_3", {Enter, Enter, F10}, false},
                      DelayPath{"esc_in_box_4", {Enter, Enter, Enter, Esc}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnnoyTest, DelayBoxesLayout) {
  // Box 1: 46 wide at 17-62, rows 7-16, three buttons; then rows 6-17, 8-16 and 7-16.
  for (int box = 1; box <= 4; ++box) {
    check([&, box] {
      EXPECT_TRUE(pictures::Matches(screen(), "super_long_delay_" + std::to_string(box)));
    });
    if (box < 4) send(Enter);
  }
  // Tab moves off the button that goes on, so the chain ends after the fourth picture without the
  // delay.
  send(Tab + Enter);
  annoy::SuperLongDelay(ctx);
}

TEST_F(AnnoyTest, TheTriggerCanTakeQuitAway) {
  // A seed whose first draw replaces the choice, and a time of day that then picks the walrus.
  ctx.settings.annoyOn = 1;
  ctx.random.seed = 0;
  // Tries seeds on a generator of its own until the first draw below 3 is 1. Seed 0 becomes 1,
  // whose high half is 0; seed 1 becomes 134775814, whose high half 2056 leaves 1, so the search
  // ends there.
  for (uint32_t s = 0;; ++s) {
    ui::Random r;
    r.seed = s;
    if (r.RandomBelow(3) == 1) {
      // The seed from before the draw is stored, so the menu's own first draw gives the same 1.
      ctx.random.seed = s;
      break;
    }
  }
  send(End);
  // Done from within the script, after End, with the Enter following at no delay: keys move the
  // clock on, and the time set here must still hold when the annoyance is picked.
  check([&] { pickAnnoyance(3); });
  term.bytes(Enter, 0);  // Quit, taken away; the time of day then picks the walrus
  check([&] { EXPECT_TRUE(boxTitled(7, " AnnoyWare!!! ")); });
  send(Enter);
  check([&] { EXPECT_TRUE(boxTitled(9, " Annoying Walrus  ")); });
  send(Enter);
  check([&] {
    EXPECT_EQ(attr(8, 15), 112) << "the menu is back with Quit highlighted";
    // With the annoyances off, the next Enter on Quit is not taken away, and RunMainMenu can
    // return.
    ctx.settings.annoyOn = 0;
  });
  send(Enter);
  app::RunMainMenu(ctx);
  EXPECT_TRUE(term.scriptDone());
}

}  // namespace

// The options dialog and the time box.
#include "calling/options_dialog.h"

#include "app/keyboard_hooks.h"
#include "harness.h"
#include "screen_picture.h"

using namespace keys;

namespace {

// Screen places of the dialog's items.
constexpr int kFieldCol = 44, kFieldRow = 7, kHelpRow = 19;
// The two choice groups stand side by side and share these rows; the second one starts at column
// 37.
constexpr int kAnnoyOnRow = 13, kAnnoyOffRow = 14, kInvisibleCol = 37;

// Tests queue keys and checks first and then call run(), which returns when the dialog closes.
class OptionsTest : public Harness {
 protected:
  void SetUp() override { prepare(); }
  // The hook gives the dialog its Alt-T key for the time box.
  void run() {
    calling::SetOptions(
        ctx, [this](screen::Event& ev, const tui::FormItem*) { return app::TimeKeyHook(ctx, ev); });
  }
  // Reads the two cells of the duration field, so a single digit comes back with whatever fills
  // the other cell.
  std::string field() { return text(kFieldRow, kFieldCol, kFieldCol + 1); }
  std::string help() { return text(kHelpRow, 21, 59); }
};

TEST_F(OptionsTest, TheFormAsItOpens) {
  // The duration field has the focus and its help; groups single-framed; no close icon.
  check([&] { EXPECT_TRUE(pictures::Matches(screen(), "options_open")); });
  // The focused group: a double frame, the cursor bar on the selected choice, its own help.
  send(Tab);
  check([&] { EXPECT_TRUE(pictures::Matches(screen(), "options_annoy_focused")); });
  // OK focused; buttons have no help.
  send(Tab).send(Tab);
  // Two Tabs from the Annoy group: the first goes to the other group, the second to OK.
  check([&] { EXPECT_TRUE(pictures::Matches(screen(), "options_ok_focused")); });
  send(Esc);
  run();
  EXPECT_EQ(ch(40, 10), 176) << "the screen under the dialog is back";
}

// Keys to send and the three settings expected afterwards. A row where nothing is stored expects
// the starting values 15, 1 and 1.
struct Path {
  const char* name;
  std::vector<std::string> keys;
  int duration, annoy, invisible;
};

class OptionsPathTest : public OptionsTest, public ::testing::WithParamInterface<Path> {};

// The script must be used up exactly: a key left over means that the dialog closed too early.
TEST_P(OptionsPathTest, StoresAllThreeOnOkAndNothingOnCancel) {
  const Path& p = GetParam();
  for (const std::string& k : p.keys) send(k);
  run();
  EXPECT_TRUE(term.scriptDone()) << "the dialog ended at the last key";
  EXPECT_EQ(ctx.settings.callDuration, p.duration);
  EXPECT_EQ(ctx.settings.annoyOn, p.annoy);
  EXPECT_EQ(ctx.settings.invisibleWindowsOn, p.invisible);
}

// Both buttons are on row 17; Cancel covers columns 42 to 49, so 45 falls inside it.
const std::string kOk = Click(33, 17), kCancel = Click(45, 17);

// The first digit typed replaces the 15 shown at opening. In "Backspace and Del", 12 is typed,
// Left goes onto the 2, Backspace removes the 1, Right and 7 make 27, and Home and Del leave 7. In
// "out of range", 35 is refused three times, by Tab, F10 and OK, and each refusal needs an Enter
// to close its box before Esc leaves with 15 still stored.
INSTANTIATE_TEST_SUITE_P(
    Keys, OptionsPathTest,
    ::testing::Values(
        Path{"Esc stores nothing", {"9", Tab, Down, Space, Tab, Down, Space, Esc}, 15, 1, 1},
        Path{"2 then 0 replaces 15", {"2", "0", F10}, 20, 1, 1},
        Path{"OK button by Enter", {"7", Tab, Tab, Tab, Enter}, 7, 1, 1},
        Path{"OK by a click", {"3", "0", kOk}, 30, 1, 1},
        Path{"Cancel by a click", {"9", kCancel}, 15, 1, 1},
        Path{"Cancel by Enter", {"9", ShiftTab, Enter}, 15, 1, 1},
        Path{"a plus sign first", {"+", "8", F10}, 8, 1, 1},
        Path{"moving the bar alone selects nothing", {Tab, Down, F10}, 15, 1, 1},
        Path{"Space selects under the bar", {Tab, Down, Space, F10}, 15, 0, 1},
        Path{"Up wraps", {Tab, Tab, Up, Space, Enter, F10}, 15, 1, 0},
        Path{"Enter in a group moves on", {Tab, Enter, Down, Space, F10}, 15, 1, 0},
        Path{"a click on a choice", {Click(kInvisibleCol + 2, kAnnoyOffRow), F10}, 15, 1, 0},
        Path{"a click on the other group's title focuses it",
             {Click(40, 11), Down, Space, F10},
             15,
             1,
             0},
        Path{"refused keys change nothing", {"2", "a", "-", "5", "1", F10}, 25, 1, 1},
        Path{"Ins switches to insert", {"1", Home, Ins, "2", F10}, 21, 1, 1},
        Path{"overwrite at the start", {"1", Home, "2", "8", F10}, 28, 1, 1},
        Path{"Backspace and Del", {"1", "2", Left, Backspace, Right, "7", Home, Del, F10}, 7, 1, 1},
        Path{"F1 does nothing", {F1, "6", F10}, 6, 1, 1},
        Path{"out of range is refused, Esc leaves",
             {"3", "5", Tab, Enter, F10, Enter, kOk, Enter, Esc},
             15,
             1,
             1},
        Path{"an empty field counts as 0", {Del, Del, Tab, Enter, "5", F10}, 5, 1, 1}),
    [](const auto& info) {
      // GoogleTest wants parameter names of letters and digits, so everything else becomes an
      // underscore. Names must stay different after that, or registration fails.
      std::string n = info.param.name;
      for (char& c : n)
        if (!isalnum(uint8_t(c))) c = '_';
      return n;
    });

TEST_F(OptionsTest, InvalidInputBoxKeepsTheTextAndTheFocus) {
  // 35 is above the limit of 30, and the check happens when Tab tries to leave the field.
  send("3").send("5").send(Tab);
  check([&] {
    EXPECT_EQ(ch(18, 7), 201) << "a double frame, 44 wide at (18, 7)";
    EXPECT_EQ(ch(61, 16), 188);
    EXPECT_EQ(text(7, 32, 47), " Invalid Input! ");
    EXPECT_EQ(text(9, 19, 60), "  The number you entered is out of range. ");
    EXPECT_EQ(text(10, 19, 60), "  Enter a number in the following range:  ");
    EXPECT_EQ(text(11, 19, 20), "  ");
    EXPECT_EQ(text(12, 19, 26), " 5 - 30 ");
  });
  send(Enter);
  check([&] {
    EXPECT_EQ(field(), "35");
    EXPECT_EQ(help(), "     Number of Seconds for each call   ") << "the field keeps the focus";
  });
  // The 1 replaces the refused 35 as a whole, and the 0 makes it 10, which F10 can store.
  send("1").send("0").send(F10);
  run();
  EXPECT_EQ(ctx.settings.callDuration, 10) << "entered afresh: the next key replaced the text";
}

// The beep is two speaker changes, 2000 Hz and then the change that ends it 100 ms later.
TEST_F(OptionsTest, ARefusedKeySoundsTheErrorBeep) {
  send("x").send(F10);
  int64_t t = clock.nowUs();
  run();
  // An assertion, because the lines below index both entries.
  ASSERT_EQ(speaker.changes.size(), 2u);
  EXPECT_EQ(speaker.changes[0].hz, 2000u);
  EXPECT_EQ(speaker.changes[1].atUs - speaker.changes[0].atUs, 100'000);
  EXPECT_GT(speaker.changes[0].atUs, t);
}

TEST_F(OptionsTest, ReopeningShowsTheStoredValues) {
  // Sets 25, then moves past the Annoy group to the second one and selects its Off choice.
  send("2").send("5").send(Tab).send(Tab).send(Down).send(Space).send(F10);
  run();
  // Queued after the first run has returned, so it looks at the second opening of the dialog.
  check([&] {
    EXPECT_EQ(field(), "25");
    EXPECT_EQ(text(kAnnoyOnRow, 37, 54), "( ) On" + std::string(12, ' '));
    EXPECT_EQ(text(kAnnoyOffRow, 37, 54), "(∙) Off" + std::string(11, ' '));
  });
  send(Esc);
  run();
  EXPECT_EQ(ctx.settings.invisibleWindowsOn, 0);
  EXPECT_EQ(ctx.settings.callDuration, 25);
}

TEST_F(OptionsTest, TheFocusRingAndTheTimeBox) {
  send(ShiftTab);
  check([&] { EXPECT_TRUE(attrs(17, 42, 49, 47)) << "Shift-Tab from the field: Cancel"; });
  send(Tab);
  check([&] { EXPECT_EQ(help(), "     Number of Seconds for each call   "); });
  send(Tab).send(Down);
  // The clock is set from within the script, right before Alt-T, so that time spent on the earlier
  // keys cannot change the text expected in the box.
  check([&] { clock.setTimeOfDay(13, 5, 9, 0); });
  term.bytes(AltT, 0);
  check([&] {
    EXPECT_EQ(text(4, 32, 46), " QuilloraxTime ");
    EXPECT_EQ(text(6, 23, 54), "          1:05:09 p.m.          ");
    EXPECT_EQ(text(7, 23, 54), std::string(31, '-') + " ");
    EXPECT_EQ(text(8, 23, 54), "         Warbalon 2.10          ");
    EXPECT_EQ(text(10, 23, 39), "  Written By:   Q");
    EXPECT_EQ(text(11, 23, 39), std::string(16, ' ') + "M");
    EXPECT_EQ(text(13, 23, 39), "  Beta Testers: I");
    EXPECT_EQ(text(16, 23, 39), std::string(16, ' ') + "E");
  });
  // Closes only the time box; the dialog under it must come back with its focus, its bar and the
  // field unchanged.
  send(Enter);
  check([&] {
    EXPECT_TRUE(attrs(kAnnoyOffRow, 23, 30, 26)) << "focus and bar where they were";
    EXPECT_EQ(field(), "15");
  });
  send(Esc);
  run();
  // Down moved the bar to Off without selecting it, and Esc stores nothing in any case.
  EXPECT_EQ(ctx.settings.annoyOn, 1);
}

// Hours 0 and 12 both show as 12. Afternoon hours of one digit carry a leading space, morning ones
// do not: 9:05:09 gives "9:05:09 a.m.", 21:59:59 gives " 9:59:59 p.m.".
TEST(TimeText, TwelveHourClock) {
  struct Case {
    int h, m, s;
    const char* want;
  };
  const Case cases[] = {
      {0, 5, 9, "12:05:09 a.m."},    {0, 59, 59, "12:59:59 a.m."},  {1, 0, 0, "1:00:00 a.m."},
      {9, 5, 9, "9:05:09 a.m."},     {11, 59, 59, "11:59:59 a.m."}, {12, 30, 0, "12:30:00 p.m."},
      {12, 59, 59, "12:59:59 p.m."}, {13, 5, 9, " 1:05:09 p.m."},   {21, 59, 59, " 9:59:59 p.m."},
      {22, 0, 0, "10:00:00 p.m."},   {23, 59, 59, "11:59:59 p.m."},
  };
  for (const Case& c : cases) EXPECT_EQ(app::TimeText(c.h, c.m, c.s), c.want) << c.h;
}

}  // namespace

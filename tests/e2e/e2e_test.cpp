// The built program in a pseudo-terminal under libvterm.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "menu_driver.h"
#include "pty_screen.h"
#include "terminal_checks.h"

namespace {

const std::string kBinary = WARBALON_BINARY;

// The terminal shows cell for cell what the screen engine drew: the scenario tests' picture of
// the same screen.
::testing::AssertionResult LooksLike(const PtyScreen& s, const std::string& picture) {
  // The picture's path is built from __FILE__, so the source tree must still be where the compiler
  // saw it.
  return pictures::MatchesFile(s.picture(),
                               std::filesystem::path(__FILE__).parent_path() /
                                   "../scenario/pictures" / (picture + ".screen"),
                               pictures::Compare::AsShown);
}

TEST(EndToEnd, StartUpScreenColoursAndAMenuMove) {
  PtyScreen s;
  s.start(kBinary, {});
  ASSERT_TRUE(s.waitForText(6, "Warbalon"));
  s.settle();
  // The shade character takes several bytes in UTF-8, so the expected row is put together from 80
  // copies of a string, not with a character count.
  std::string shade;
  for (int i = 0; i < 80; ++i) shade += "\u2591";
  EXPECT_EQ(s.row(1), shade);
  // cell() takes the column first, then the row, both from 1. The desktop's light magenta on blue
  // from kDesktop shows up here as 207 on 19.
  ScreenCell desk = s.cell(1, 1);
  EXPECT_EQ(desk.fg, 207);
  EXPECT_EQ(desk.bg, 19);
  ScreenCell label = s.cell(2, 25);
  EXPECT_EQ(label.ch, U'W');
  EXPECT_EQ(label.fg, 124);
  EXPECT_EQ(label.bg, 248);
  EXPECT_EQ(s.cell(12, 25).ch, U'\u2502');
  EXPECT_NE(s.row(25).find("Quillorax"), std::string::npos);
  EXPECT_EQ(s.cell(20, 4).ch, U'\u250c');
  EXPECT_EQ(s.cell(20, 4).fg, 231);
  EXPECT_EQ(s.cell(23, 4).ch, U'\u25a0');
  EXPECT_EQ(s.cell(37, 6).fg, 227) << "the name in yellow";
  EXPECT_FALSE(s.cursorVisible);
  EXPECT_TRUE(s.altScreen);
  EXPECT_EQ(s.mouseMode, 2) << "presses and drags are reported";
  EXPECT_TRUE(LooksLike(s, "title_window"));

  s.send("\r");
  ASSERT_TRUE(s.waitForText(5, "Main Menu"));
  EXPECT_TRUE(LooksLike(s, "main_menu_open"));
  EXPECT_EQ(s.cell(8, 7).bg, 248) << "Configure Warbalon highlighted";
  EXPECT_NE(s.row(25).find("Set Warbalon's Parameters"), std::string::npos);
  s.send("\x1b[B");
  // The hint in the status bar changes with the highlighted line, so waiting for it makes sure the
  // move is drawn before the cells are read.
  ASSERT_TRUE(s.waitForText(25, "Select Birds to call."));
  // The highlight is told by its background: 248 has moved from row 7 to row 9, and row 7 is back
  // to 16.
  EXPECT_EQ(s.cell(8, 9).bg, 248);
  EXPECT_EQ(s.cell(8, 7).bg, 16);
  EXPECT_EQ(s.cell(8, 7).fg, 63);
}

// Screen readers and braille displays follow the terminal's cursor: hidden, it stands on the
// focus after every frame, on the letter a reader should start from.
TEST(EndToEnd, TheHiddenCursorStandsOnTheFocus) {
  PtyScreen s;
  s.start(kBinary, {});
  struct Step {
    const char* what;
    std::string keys;
    int row;  // a row that holds waitText once the keys are answered
    std::string waitText;
    int col, cursorRow;  // where the cursor then stands
    char32_t ch;         // and the character there
  };
  // Each step starts from the state the one before it left, so the order matters: the 2 typed in
  // one step and the 0 in the next make a call duration of 20.
  const Step steps[] = {
      {"the title window: its first text", "", 6, "Warbalon", 37, 6, U'W'},
      {"the main menu's highlighted line", "\r", 5, "Main Menu", 8, 7, U'C'},
      {"a menu move", "\x1b[B", 25, "Select Birds to call.", 8, 9, U'S'},
      {"the pick list's entry under the bar", "\r", 6, "Select Birds/", 14, 7, U'B'},
      {"after a tag the bar's next entry", "\x1b[B ", 9, "Common Moth", 14, 9, U'C'},
      {"back in the menu", "\x1b[21~", 25, "Select Birds to call.", 8, 9, U'S'},
      {"the options' entry field, where the next digit goes", "\x1b[A\r", 7, "Call Duration", 44, 7,
       U'1'},
      {"after a digit typed", "2", 7, "Call Duration", 45, 7, 0x00b7},
      {"an option group's chosen mark", "0\t", 13, "On", 24, 13, 0x2219},
      {"the second group", "\t", 13, "On", 38, 13, 0x2219},
      {"a button's first letter", "\t", 17, "OK", 33, 17, U'O'},
      {"the next button", "\t", 17, "Cancel", 43, 17, U'C'},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    // The first step has no keys: it checks the title window as the program opens it.
    if (!st.keys.empty()) s.send(st.keys);
    ASSERT_TRUE(s.waitForText(st.row, st.waitText));
    // The text alone can't show that the keys were answered: "On" stands in row 13 before and
    // after the Tab between the groups. The cursor's position is what tells the steps apart.
    ASSERT_TRUE(s.waitFor([&] { return s.cursor() == std::make_pair(st.col, st.cursorRow); }))
        << "the cursor is at " << s.cursor().first << ", " << s.cursor().second;
    EXPECT_EQ(s.cell(st.col, st.cursorRow).ch, st.ch);
    EXPECT_FALSE(s.cursorVisible);
  }
  // A message box: its button (3 seconds is out of range).
  s.send("\t3\t");
  // The first Tab goes round from Cancel to the entry field, the 3 replaces the 20 there, and the
  // second Tab, on leaving the field, brings up the message.
  ASSERT_TRUE(s.waitFor([&] { return ScreenHas(s, "Invalid Input!"); }));
  // The box's place is not fixed here: wherever the cursor stands, it must be on an O in a row
  // that holds "OK".
  ASSERT_TRUE(s.waitFor([&] {
    auto [col, row] = s.cursor();
    return s.cell(col, row).ch == U'O' && s.row(row).find("OK") != std::string::npos;
  })) << "the cursor is at "
      << s.cursor().first << ", " << s.cursor().second;
  // The help dialog, from the menu: the topic list's highlighted entry.
  s.send("\r");
  // Each window must be gone before the next key is sent, or the Escape meant for the options
  // dialog could reach the message box.
  ASSERT_TRUE(s.waitFor([&] { return !ScreenHas(s, "Invalid Input!"); }));
  s.send("\x1b");
  ASSERT_TRUE(s.waitFor([&] { return !ScreenHas(s, "Set Options"); }));
  s.send("\x1bOP");
  ASSERT_TRUE(s.waitFor([&] { return ScreenHas(s, "HELP"); }));
  ASSERT_TRUE(s.waitFor([&] { return s.cursor() == std::make_pair(41, 8); }))
      << "the cursor is at " << s.cursor().first << ", " << s.cursor().second;
  EXPECT_NE(s.cell(41, 8).ch, U' ');
  // The four kHelpTopics colours share a black background, so the foreground has to tell the
  // highlighted topic from the one below.
  EXPECT_NE(s.cell(41, 8).fg, s.cell(41, 9).fg) << "on the highlighted topic";
}

TEST(EndToEnd, TaggingInThePickListWithKeysAndMouse) {
  PtyScreen s;
  s.start(kBinary, {});
  ASSERT_TRUE(ToMenu(s));
  s.send("\x1b[B");
  ASSERT_TRUE(s.waitForText(25, "Select Birds"));
  // While annoyances are on, choosing a line may bring up something else first, so ChooseLine is
  // given the condition that tells when the wanted window is there.
  ASSERT_TRUE(ChooseLine(
      s, [&] { return s.row(6).find("Select Birds/Butterflies") != std::string::npos; }));
  s.send(" ");
  ASSERT_TRUE(s.waitForText(7, "\u221a Bluejay"));
  // SGR mouse reports: button 0 at column 40, row 8, with M for the press and m for the release.
  s.send("\x1b[<0;40;8M\x1b[<0;40;8m");  // Owl
  ASSERT_TRUE(s.waitForText(8, "\u221a Owl"));
  EXPECT_EQ(s.cell(37, 8).bg, 248) << "the bar moved to the click";
  s.send("\x1b[21~");  // F10
  ASSERT_TRUE(s.waitFor([&] { return s.row(6).find("Select Birds/") == std::string::npos; }));
  EXPECT_NE(s.row(5).find("Main Menu"), std::string::npos);
}

TEST(EndToEnd, OptionsAreKeptForTheRun) {
  PtyScreen s;
  s.start(kBinary, {});
  ASSERT_TRUE(ToMenu(s));
  // Used both ways: true once the dialog is up, and negated to wait until it has closed.
  auto open = [&] { return s.row(3).find("Set Options") != std::string::npos; };
  ASSERT_TRUE(ChooseLine(s, open));
  EXPECT_NE(s.row(7).find("Call Duration: 15"), std::string::npos);
  // The first digit replaces the 15 and the second is added to it, which makes 20.
  s.send("2");
  s.send("0");
  s.send("\t\x1b[B ");  // Annoy: Off
  ASSERT_TRUE(s.waitFor([&] { return s.row(14).find("(\u2219) Off") != std::string::npos; }));
  // Column 33, row 17 is the O of OK, the same cell the cursor test above expects.
  s.send("\x1b[<0;33;17M\x1b[<0;33;17m");  // click OK
  ASSERT_TRUE(s.waitFor([&] { return !open(); }));
  // Annoy is off now: the first Enter opens the dialog again.
  s.send("\r");
  // A single Enter has to be enough here, unlike with ChooseLine, so this also checks that the
  // Annoy setting took effect.
  ASSERT_TRUE(s.waitFor(open, 2000));
  EXPECT_NE(s.row(7).find("Call Duration: 20"), std::string::npos);
  EXPECT_NE(s.row(13).find("( ) On "), std::string::npos);
  EXPECT_NE(s.row(14).find("(\u2219) Off"), std::string::npos);
  s.send("\x1b");
  ASSERT_TRUE(s.waitFor([&] { return !open(); }));
}

TEST(EndToEnd, QuitLeavesTheFarewellTextAndExitCodeZero) {
  PtyScreen s;
  s.start(kBinary, {});
  ASSERT_TRUE(ToMenu(s));
  s.send("\x1b[4~");  // End: Quit
  ASSERT_TRUE(s.waitForText(25, "Exit Warbalon."));
  int code = -1;
  // waitExit(0) doesn't wait and gives -1 while the program runs. The lambda stores the result in
  // code, so the exit code is still there to check afterwards.
  ASSERT_TRUE(ChooseLine(s, [&] { return (code = s.waitExit(0)) >= 0; }));
  ASSERT_EQ(code, 0);
  ExpectTerminalRestored(s);
  // A row comes back 80 cells wide, so it is cut to the length of the text, 57 characters here.
  EXPECT_EQ(s.row(1).substr(0, 57), "Hey, thanks for using Quillorax's Warbalon, version 2.10.");
  EXPECT_EQ(s.cell(1, 1).fg, 227);
  EXPECT_EQ(s.row(2), std::string(80, ' '));
  EXPECT_EQ(s.row(3).substr(0, 41), "For more information on butterflies, read");
  EXPECT_EQ(s.cell(1, 3).fg, 87);
  EXPECT_EQ(s.row(4).substr(0, 44), "\"THE BUTTERFLY AND I\" by Lord Pembly Quoddle");
  EXPECT_EQ(s.cell(1, 4).fg, 87);
}

TEST(EndToEnd, SignalsFromOutsideRestoreTheTerminal) {
  // Each signal needs a program of its own, since it ends the one it is sent to. SIGSEGV stands
  // for a crash, which must restore the terminal too.
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGSEGV}) {
    SCOPED_TRACE(strsignal(sig));
    PtyScreen s;
    s.start(kBinary, {});
    ASSERT_TRUE(ToMenu(s));
    s.send("\x03");  // Ctrl-C typed is an ordinary key
    s.settle(100);
    ASSERT_EQ(s.waitExit(0), -1) << "Ctrl-C did not end the program";
    s.signal(sig);
    // The end by a signal is reported the way shells do it: SIGTERM is 15, so 143 is expected.
    EXPECT_EQ(s.waitExit(), 128 + sig);
    ExpectTerminalRestored(s);
    // Searched for in the raw output, because the check is that the sequence itself was sent.
    EXPECT_NE(s.output().rfind("\x1b[?7h"), std::string::npos) << "autowrap back on";
  }
}

TEST(EndToEnd, ResizesAreHonouredAtOnce) {
  PtyScreen s;
  s.start(kBinary, {});
  ASSERT_TRUE(ToMenu(s));
  s.resize(60, 20);
  ASSERT_TRUE(
      s.waitFor([&] { return ScreenHas(s, "Warbalon needs a terminal of at least 80 x 25"); }));
  EXPECT_TRUE(ScreenHas(s, "60 x 20."));
  s.send("\x1b[B \r");  // keys typed under the notice act on nothing
  // Gives the program time to take the keys while the notice is still up; after the next resize
  // they would act on the menu.
  s.settle(100);
  s.resize(100, 31);
  // The 80 x 25 screen in 100 x 31 is moved by (100 - 80) / 2 = 10 columns and (31 - 25) / 2 = 3
  // rows, so the menu's title goes from row 5 to row 8.
  ASSERT_TRUE(s.waitFor([&] { return s.row(8).find("Main Menu") != std::string::npos; }))
      << "repainted whole, centred at (11, 4)";
  EXPECT_TRUE(s.cell(1, 1).ch == 0 || s.cell(1, 1).ch == U' ') << "black outside the screen";
  EXPECT_EQ(s.cell(1, 1).bg, 16);
  EXPECT_EQ(s.cell(11, 4).ch, U'\u2591');
  // The highlighted cell (8, 7) of the start-up test, moved by 10 and 3.
  EXPECT_EQ(s.cell(18, 10).bg, 248) << "the highlight stayed on Configure Warbalon";
  // A press in the centred screen lands on the cell under it: Quit, at screen (10, 15).
  s.send("\x1b[<0;20;18M");
  // The status bar's row 25 is now row 28.
  EXPECT_TRUE(s.waitFor([&] { return s.row(28).find("Exit Warbalon.") != std::string::npos; }));
}

TEST(EndToEnd, AClosedTerminalEndsTheProgramPromptly) {
  for (bool detach : {false, true}) {
    SCOPED_TRACE(detach ? "no SIGHUP: the read fails" : "SIGHUP");
    PtyScreen s;
    s.start(kBinary, {}, ".", detach);
    ASSERT_TRUE(ToMenu(s));
    s.hangup();
    // Only the end itself is checked: -1 would mean that the program still runs, and the exit code
    // is left open.
    EXPECT_NE(s.waitExit(1000), -1) << "ended within a second";
  }
}

TEST(EndToEnd, HelpWithTheShippedFile) {
  PtyScreen s;
  // Started in the build folder, because the current folder is the first place where the help file
  // is looked for.
  s.start(kBinary, {}, WARBALON_BUILD_DIR);
  ASSERT_TRUE(ToMenu(s));
  s.send("\x1bOP");  // F1
  ASSERT_TRUE(s.waitForText(3, "HELP FROM THE DEUS EX MACHINA"));
  EXPECT_NE(s.row(8).find("Welcome"), std::string::npos);
  s.send("\r\r");  // Display the first topic
  ASSERT_TRUE(s.waitForText(10, "Welcome"));
  EXPECT_NE(s.row(11).find("Warbalon is the Bird and Butterfly"), std::string::npos);
  s.send("\x1b");
  s.send("\x1b[21~");
  ASSERT_TRUE(s.waitFor([&] { return s.row(3).find("HELP FROM") == std::string::npos; }));
}

TEST(EndToEnd, AHelpFileThatIsNotWholeStopsWithRuntimeError100) {
  // mkdtemp writes the finished name into its argument, so this has to be an array that can be
  // changed, not a pointer to a literal.
  char tmpl[] = "/tmp/warbalon-e2e-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  {
    // The block closes the file, and so writes it out, before the program starts.
    std::ofstream f(dir + "/Warbalon.HLP", std::ios::binary);
    // 1784 bytes: twice 842 and 100 more, so the file breaks off partway through a third stretch
    // of 842.
    f << std::string(2 * 842 + 100, '\0');
  }
  PtyScreen s;
  s.start(kBinary, {}, dir);
  ASSERT_TRUE(ToMenu(s));
  s.send("\x1bOP");
  EXPECT_EQ(s.waitExit(), 100);
  EXPECT_FALSE(s.altScreen) << "the report comes after the terminal is restored";
  EXPECT_TRUE(s.cursorVisible);
  bool found = false;
  // The row of the report isn't fixed, so the whole screen is searched.
  for (int r = 1; r <= 25; ++r) found |= s.row(r).find("Runtime error 100") != std::string::npos;
  EXPECT_TRUE(found);
  EXPECT_TRUE(s.modes().c_lflag & ICANON);
  (void)!system(("rm -rf '" + dir + "'").c_str());
}

TEST(EndToEnd, TheDosShellRunsTheUsersShellAndComesBack) {
  PtyScreen s;
  // A fixed shell keeps the test independent of the one set for whoever runs it.
  s.start(kBinary, {"SHELL=/bin/sh"});
  ASSERT_TRUE(ToMenu(s));
  // With annoyances off, the single Enter below is sure to open the shell.
  ASSERT_TRUE(AnnoyOff(s));
  s.send("\x1b[4~\x1b[A");  // End, Up: DOS Shell
  ASSERT_TRUE(s.waitForText(25, "Shell to DOS."));
  s.send("\r");
  ASSERT_TRUE(s.waitForText(1, "DOS Shell:  Type EXIT to return to Warbalon"));
  // The modes change in the write after the reminder's frame.
  EXPECT_TRUE(s.waitFor([&] { return s.cursorVisible && s.mouseMode == 0; }));
  EXPECT_EQ(s.row(2), std::string(80, ' '));
  // The terminal echoes the typed command too, but with 6*7 in it; "hello-42" can only come from
  // the shell working it out.
  s.send("echo hello-$((6*7))\r");
  ASSERT_TRUE(s.waitFor([&] { return ScreenHas(s, "hello-42"); }));
  // Gives the Ctrl-C below a running command to interrupt; the shell reads the "exit" only once
  // sleep has ended.
  s.send("sleep 30\r");
  s.settle(200);
  s.send("\x03");  // Ctrl-C in the shell
  s.settle(300);
  ASSERT_EQ(s.waitExit(0), -1) << "Warbalon survives a Ctrl-C typed in the shell";
  s.send("exit\r");
  ASSERT_TRUE(s.waitForText(5, "Main Menu"));
  s.settle(100);
  EXPECT_FALSE(s.cursorVisible);
  EXPECT_EQ(s.mouseMode, 2);
  EXPECT_EQ(s.cell(8, 13).bg, 248) << "DOS Shell still highlighted";
  EXPECT_EQ(s.cell(1, 1).ch, U'\u2591') << "the desktop repainted";
}

TEST(EndToEnd, WithoutATerminalItSaysSoAndStops) {
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  // A plain fork instead of PtyScreen, which would give the program the very terminal it must do
  // without here.
  pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "r", stdin);
    freopen("/dev/null", "w", stdout);
    dup2(err[1], 2);
    execl(kBinary.c_str(), kBinary.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. The 127 would pass the exit code check below, but nothing would
    // be in the pipe, and n > 0 would fail.
    _exit(127);
  }
  // With the parent's write end closed, read sees the end of the pipe if the program stops without
  // a word; left open, it would wait for ever.
  close(err[1]);
  char buf[256] = {};
  // One byte is held back so that the zeroed buffer still ends in a null for std::string.
  ssize_t n = read(err[0], buf, sizeof buf - 1);
  int st;
  waitpid(pid, &st, 0);
  EXPECT_TRUE(WIFEXITED(st));
  EXPECT_NE(WEXITSTATUS(st), 0);
  EXPECT_GT(n, 0);
  EXPECT_NE(std::string(buf).find("terminal"), std::string::npos);
}

}  // namespace

namespace {

// Each of the seven annoyances on purpose: at these frozen times of day the first menu choice
// is annoyed, and the AnnoyWare box picks the one named.
TEST(EndToEnd, EveryAnnoyanceAtItsTimeOfDay) {
  // ReseedFromClock leaves the date out, and hour and minute are the same throughout, so the cases
  // differ in the seconds, the top byte of the seed: 3 gives 0x03, 18 gives 0x12.
  const struct {
    const char* time;
    const char* title;
  } cases[] = {
      {"2026-12-24 08:00:03", "Annoying File List"}, {"2026-12-24 08:00:09", "Find the Magic Pope"},
      {"2026-12-24 08:00:15", "Annoying Walrus"},    {"2026-12-24 08:00:00", "Super Long Delay"},
      {"2026-12-24 08:00:06", "Annoying Poetry"},    {"2026-12-24 08:00:12", "Shameless Plug"},
      {"2026-12-24 08:00:18", "Annoying CPU Rest"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    PtyScreen s;
    s.start(WARBALON_BINARY, {std::string("FAKETIME=") + c.time});
    ASSERT_TRUE(ToMenu(s));
    s.send("\x1b[B\r");  // Select Bird(s)
    ASSERT_TRUE(s.waitFor([&] { return ScreenHas(s, "AnnoyWare!!!"); })) << "not annoyed";
    s.send("\r");
    EXPECT_TRUE(s.waitFor([&] { return ScreenHas(s, c.title); }));
    // The title is enough, so the program is ended by a signal instead of sitting through the
    // annoyance.
    s.signal(SIGTERM);
    EXPECT_EQ(s.waitExit(), 128 + SIGTERM);
  }
}

}  // namespace

// The built program under what a user's machine does to it: job control, terminals that erase
// in their own colour or cannot place the cursor, a shell that leaves odd modes, a hangup in a
// timed wait, floods of keys, and a sound device that is missing or stuck.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

#include "menu_driver.h"
#include "mode_model.h"
#include "platform/posix_terminal.h"
#include "pty_screen.h"
#include "terminal_checks.h"

namespace {

const std::string kBinary = WARBALON_BINARY;

bool Raw(const PtyScreen& s) { return !(s.modes().c_lflag & (ICANON | ECHO)); }

// Every cell of the 80 x 25 screen as the emulator holds it.
std::vector<ScreenCell> Cells(const PtyScreen& s) {
  std::vector<ScreenCell> out;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) out.push_back(s.cell(c, r));
  return out;
}

// What a person sees of a cell: a blank's foreground colour does not show.
bool Looks(const ScreenCell& a, const ScreenCell& b) {
  char32_t x = a.ch ? a.ch : U' ', y = b.ch ? b.ch : U' ';
  return x == y && a.bg == b.bg && (x == U' ' || a.fg == b.fg);
}

bool Same(const std::vector<ScreenCell>& a, const std::vector<ScreenCell>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (!Looks(a[i], b[i])) return false;
  return a.size() == b.size();
}

int DefaultBackgroundCells(const PtyScreen& s) {
  int n = 0;
  for (const ScreenCell& c : Cells(s)) n += c.bg == -1;
  return n;
}

// A shell of the test's own, so that what it does is known.
struct Script {
  std::string path;
  explicit Script(const std::string& body) {
    static int made = 0;  // a test may need more than one
    path = "/tmp/warbalon-shell-" + std::to_string(getpid()) + "-" + std::to_string(++made) + ".sh";
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
  }
  ~Script() { std::remove(path.c_str()); }
};

// Into the DOS shell from the menu, with Annoy off.
bool ToShell(PtyScreen& s) {
  if (!ToMenu(s) || !AnnoyOff(s)) return false;
  s.send("\x1b[4~\x1b[A");  // End, Up: DOS Shell
  if (!s.waitForText(25, "Shell to DOS.")) return false;
  s.send("\r");
  return s.waitForText(1, "DOS Shell:  Type EXIT to return to Warbalon");
}

// The settings that preload libraries into the program (a sanitizer build's runtime would
// refuse to come after them otherwise).
std::vector<std::string> Preloading(std::vector<std::string> env, const std::string& libraries) {
  std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
  env.push_back("LD_PRELOAD=" + libraries);
  env.push_back("ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0");
  return env;
}

// The fixed time of day from a shim that opens no file, for tests that count descriptors: the
// same draws, and so the same annoyances, as everywhere else.
std::vector<std::string> FixedTimeWithoutFiles(std::vector<std::string> env) {
  env.push_back("WARBALON_FIXED_TIME=" + std::to_string(kFixedUnixTime));
  env.push_back("TZ=UTC");
  return Preloading(std::move(env), WARBALON_FIXED_TIME_SHIM);
}

// Quit from the main menu; code is the exit code, or -1 while the program runs (or stopped).
::testing::AssertionResult Quit(PtyScreen& s, int& code) {
  s.send("\x1b[4~");
  if (::testing::AssertionResult shown = s.waitForText(25, "Exit Warbalon."); !shown) return shown;
  code = -1;
  return ChooseLine(s, [&] { return (code = s.waitExit(0)) >= 0 || s.stopped(); });
}

TEST(Host, JobControlStopsOnceAndContinuesWithTheTerminalTakenBack) {
  PtyScreen s;
  s.start(kBinary, {});
  ASSERT_TRUE(ToMenu(s));
  s.settle(100);

  // kill -TSTP from outside: the terminal once given back, and a real stop.
  size_t from = s.output().size();
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.waitFor([&] { return s.stopped(); }, 2000)) << "it never stopped";
  s.settle(200);
  ExpectTerminalRestored(s);
  EXPECT_EQ(s.count("\x1b[?1049l", from), 1u);
  size_t stoppedAt = s.output().size();
  s.settle(200);
  EXPECT_EQ(s.output().size(), stoppedAt) << "nothing written while stopped";

  // fg: raw again, one repaint, and the keys work.
  s.signal(SIGCONT);
  ASSERT_TRUE(
      s.waitFor([&] { return s.altScreen && s.row(5).find("Main Menu") != std::string::npos; }));
  s.settle(200);
  EXPECT_TRUE(Raw(s));
  EXPECT_EQ(s.count("\x1b[2J", stoppedAt), 1u) << "one repaint";
  s.send("\x1b[B");
  EXPECT_TRUE(s.waitFor([&] { return s.cell(8, 9).bg == 248; })) << "Down moved to Select Bird(s)";

  // SIGSTOP, which no handler sees; the shell puts its own cooked modes on the terminal.
  s.signal(SIGSTOP);
  ASSERT_TRUE(s.waitFor([&] { return s.stopped(); }, 2000));
  termios cooked = s.modes();
  cooked.c_lflag |= ICANON | ECHO;
  s.setModes(cooked);
  from = s.output().size();
  s.signal(SIGCONT);
  ASSERT_TRUE(s.waitFor([&] { return Raw(s); }, 2000)) << "still cooked after SIGCONT";
  s.settle(200);
  EXPECT_EQ(s.count("\x1b[2J", from), 1u);
  s.send("\x1b[B");
  EXPECT_TRUE(s.waitFor([&] { return s.cell(8, 11).bg == 248; })) << "a key goes through at once";
}

TEST(Host, AResizeRepaintsOnce) {
  PtyScreen s;
  s.start(kBinary, {});
  ASSERT_TRUE(ToMenu(s));
  s.settle(100);
  size_t from = s.output().size();
  s.resize(80, 26);
  s.settle(300);
  EXPECT_EQ(s.count("\x1b[2J", from), 1u);
  EXPECT_EQ(s.count("Set Warbalon's Parameters", from), 1u) << "the status bar written once";
}

TEST(Host, TheUsersModesComeBackAsTheyWere) {
  PtyScreen s;
  s.start(kBinary, {});
  ASSERT_TRUE(ToMenu(s));
  int code;
  ASSERT_TRUE(Quit(s, code));
  EXPECT_EQ(code, 0);
  ExpectTerminalRestored(s);
  const std::string& out = s.output();
  // Asked for and saved, one mode a sequence, before any is changed; put back after the last
  // change, and Alt never switched off.
  EXPECT_LT(out.find("\x1b[?2004$p"), out.find("\x1b[?1036h"));
  EXPECT_LT(out.find("\x1b[?1036s"), out.find("\x1b[?1036h"));
  EXPECT_GT(out.rfind("\x1b[?1036r"), out.rfind("\x1b[?1036h"));
  EXPECT_GT(out.rfind("\x1b[?2004l"), out.rfind("\x1b[?2004h"));
  EXPECT_GT(out.rfind("\x1b>"), out.rfind("\x1b="));
  EXPECT_EQ(out.find("\x1b[?1036l"), std::string::npos);
}

// Quit's clear to black does not take the user's earlier text from a terminal's scrollback:
// it goes there first, blank rows below it not.
TEST(Host, TheUsersEarlierTextGoesIntoTheScrollback) {
  PtyScreen s;
  s.preset("$ ls\r\nbirds.txt\r\n$ warbalon");
  s.start(kBinary, {});
  ASSERT_TRUE(ToMenu(s));
  int code;
  ASSERT_TRUE(Quit(s, code));
  EXPECT_EQ(s.scrollback, (std::vector<std::string>{"$ ls", "birds.txt", "$ warbalon"}));
  EXPECT_EQ(s.row(1).rfind("Hey, thanks for using", 0), 0u) << s.screenText();
}

// A terminal that answers no question at all (neither its modes nor the cursor's place) holds
// the start and the end up only a moment, and gets the usual defaults back.
TEST(Host, ATerminalThatAnswersNothingStartsAndEnds) {
  PtyScreen s;
  s.answers = false;
  s.start(kBinary, {});
  ASSERT_TRUE(ToMenu(s));
  int code;
  ASSERT_TRUE(Quit(s, code));
  EXPECT_EQ(code, 0);
  ExpectTerminalRestored(s);
  EXPECT_EQ(s.row(1).rfind("Hey, thanks for using", 0), 0u) << s.screenText();
}

// A user who keeps Alt sending ESC and pastes bracketed, with autowrap and the cursor on, the
// keypad in application mode and no mouse reporting: after any stops, continues and shells,
// Quit gives all of it back in each kind of terminal. Those that answer the program's question
// (here libvterm, for the modes it knows) get each mode set back explicitly; the rest come back
// by XTRESTORE, as xterm keeps it (once) or VTE (one mode a sequence). A shell that saved its
// own modes over the user's changes nothing, and the program is on the alternate screen
// whenever it draws.
TEST(Host, TheUsersModesComeBackAfterStopsContinuesAndShells) {
  const std::map<int, bool> user = {{7, true},     {25, true},    {66, true},
                                    {1000, false}, {1002, false}, {1006, false},
                                    {1036, true},  {2004, true},  {1049, false}};
  // A shell that crashed, as it were: mouse reporting and paste on, off the alternate screen.
  Script leftovers("printf '\\033[?1000h\\033[?1002h\\033[?2004l\\033[?7l\\033[?1049l'");
  // A program run from the shell that saved its own modes in the terminal's slot: only the
  // modes the terminal reported can come back then.
  Script saver("printf '\\033[?7l\\033[?2004l\\033[?7s\\033[?2004s'");
  struct Case {
    const char* name;
    const Script* shell;
    std::function<void(PtyScreen&)> act;
    bool needsAnswers = false;
  };
  auto toShellAndBack = [](PtyScreen& s) {
    ASSERT_TRUE(AnnoyOff(s));
    s.send("\x1b[4~\x1b[A");
    ASSERT_TRUE(s.waitForText(25, "Shell to DOS."));
    size_t from = s.output().size();
    s.send("\r");
    ASSERT_TRUE(s.waitFor([&] { return s.count("\x1b[2J", from) >= 2 && Raw(s); }));
    s.settle(200);
    ModeModel now({});
    now.feed(s.output());
    EXPECT_TRUE(now.on(1049)) << "drawn on the alternate screen after the shell";
    s.send("\x1b[4~");
  };
  const Case cases[] = {
      {"SIGSTOP then SIGCONT", &leftovers,
       [](PtyScreen& s) {
         s.signal(SIGSTOP);
         ASSERT_TRUE(s.waitFor([&] { return s.stopped(); }, 2000));
         s.signal(SIGCONT);
         ASSERT_TRUE(s.waitFor([&] { return Raw(s); }, 2000));
       }},
      {"a lone SIGCONT", &leftovers, [](PtyScreen& s) { s.signal(SIGCONT); }},
      {"SIGTSTP then SIGCONT, twice", &leftovers,
       [](PtyScreen& s) {
         for (int i = 0; i < 2; ++i) {
           s.signal(SIGTSTP);
           ASSERT_TRUE(s.waitFor([&] { return s.stopped(); }, 2000));
           s.signal(SIGCONT);
           ASSERT_TRUE(s.waitFor([&] { return Raw(s); }, 2000));
           s.settle(100);
         }
       }},
      {"a shell that leaves modes on and the alternate screen", &leftovers, toShellAndBack},
      {"a shell that saves modes of its own", &saver, toShellAndBack, true},
  };
  const struct {
    const char* name;
    ModeModel::Saves saves;
    bool answers;
  } terminals[] = {
      {"xterm", ModeModel::Saves::RestoresOnce, true},
      {"VTE", ModeModel::Saves::OneModeOnly, true},
      {"urxvt", ModeModel::Saves::EachMode, false},
  };
  for (const auto& t : terminals) {
    for (const Case& c : cases) {
      if (c.needsAnswers && !t.answers) continue;
      SCOPED_TRACE(std::string(t.name) + ": " + c.name);
      PtyScreen s;
      s.answers = t.answers;
      s.preset("\x1b[?2004h\x1b=");  // what the emulator itself keeps of the user's modes
      s.start(kBinary, {"SHELL=" + c.shell->path});
      ASSERT_TRUE(ToMenu(s));
      s.settle(100);
      c.act(s);
      if (HasFatalFailure()) return;
      s.settle(100);
      ASSERT_TRUE(s.waitFor([&] { return s.row(5).find("Main Menu") != std::string::npos; }));
      int code;
      ASSERT_TRUE(Quit(s, code));
      EXPECT_EQ(code, 0);
      ModeModel model(user, t.saves);
      model.feed(s.output());
      for (const auto& [mode, was] : user) EXPECT_EQ(model.on(mode), was) << "mode " << mode;
    }
  }
}

// A terminal with no saved modes at all, that answers: the modes it reported come back.
TEST(Host, ATerminalWithoutSavedModesGetsBackWhatItReported) {
  PtyScreen s;
  s.preset("\x1b[?2004h");
  s.start(kBinary, {});
  ASSERT_TRUE(ToMenu(s));
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.waitFor([&] { return s.stopped(); }, 2000));
  s.signal(SIGCONT);
  ASSERT_TRUE(s.waitFor([&] { return Raw(s); }, 2000));
  int code;
  ASSERT_TRUE(Quit(s, code));
  ModeModel st({{2004, true}, {7, true}}, ModeModel::Saves::None);
  st.feed(s.output());
  EXPECT_TRUE(st.on(2004)) << "bracketed paste, which the user had on";
  EXPECT_TRUE(st.on(7));
}

// Started with standard error closed, the program does not let its own descriptors take its
// place: the shell's child gets /dev/null there.
TEST(Host, ClosedStandardDescriptorsAreFilledWithDevNull) {
  std::string out = "/tmp/warbalon-fd2-" + std::to_string(getpid());
  Script shell("(readlink /proc/$$/fd/2 || echo none) > " + out + "; sleep 1");
  Script closed("exec " + kBinary + " 2>&-");
  PtyScreen s;
  s.fixedTimeOfDay = false;  // libfaketime would take descriptor 2 before the program
  s.start(closed.path, FixedTimeWithoutFiles({"SHELL=" + shell.path}));
  ASSERT_TRUE(ToShell(s));
  ASSERT_TRUE(s.waitFor([&] { return s.row(5).find("Main Menu") != std::string::npos; }));
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "/dev/null") << "the shell's standard error";
  std::remove(out.c_str());
}

// The program with a signal key "typed" each time the terminal gets modes in which it is one
// (flushing, as a typed key does, the output the terminal has not read yet).
void StartWithSignalKeys(PtyScreen& s, int sig, const std::string& shell) {
  s.start(kBinary, Preloading({"SHELL=" + shell, "WARBALON_SHIM_SIGNAL=" + std::to_string(sig)},
                              WARBALON_CTRL_C_SHIM + std::string(" ") + kFakeTimeLibrary));
}

const struct SignalKey {
  const char* name;
  int sig;
} kSignalKeys[] = {{"Ctrl-C", SIGINT}, {"Ctrl-\\", SIGQUIT}, {"Ctrl-Z", SIGTSTP}};

// Ctrl-C, Ctrl-\ or Ctrl-Z typed while the shell is handed the terminal or gives it back never
// ends or stops the program (stopped, it would stay so under tmux, where nothing continues
// it), and the reminder always arrives.
TEST(Host, SignalKeysAroundTheShellsHandOverNeverEndOrStopTheProgram) {
  Script shell("exit 0");
  for (const SignalKey& key : kSignalKeys) {
    SCOPED_TRACE(key.name);
    PtyScreen s;
    StartWithSignalKeys(s, key.sig, shell.path);
    ASSERT_TRUE(ToMenu(s));
    ASSERT_TRUE(AnnoyOff(s));
    s.send("\x1b[4~\x1b[A");
    ASSERT_TRUE(s.waitForText(25, "Shell to DOS."));
    for (int i = 0; i < 3; ++i) {
      size_t from = s.output().size();
      s.send("\r");
      ASSERT_TRUE(s.waitFor(
          [&] { return s.count("\x1b[2J", from) >= 2 || s.waitExit(0) >= 0 || s.stopped(); }));
      ASSERT_EQ(s.waitExit(0), -1) << "ended in round trip " << i + 1;
      ASSERT_FALSE(s.stopped()) << "stopped in round trip " << i + 1;
      EXPECT_EQ(s.count("DOS Shell:  Type EXIT to return to Warbalon", from), 1u);
      ASSERT_TRUE(s.waitFor([&] { return Raw(s); }));
    }
    s.send("\x1b[B");
    EXPECT_TRUE(s.waitFor([&] { return s.cell(8, 15).bg == 248; })) << "still answering keys";
  }
}

// The same keys at the end of Quit: the exit status is 0, and the farewell and everything
// that gives the terminal back arrive.
TEST(Host, SignalKeysDuringQuitLoseNothing) {
  Script shell("exit 0");
  for (const SignalKey& key : kSignalKeys) {
    SCOPED_TRACE(key.name);
    PtyScreen s;
    StartWithSignalKeys(s, key.sig, shell.path);
    ASSERT_TRUE(ToMenu(s));
    int code;
    ASSERT_TRUE(Quit(s, code));
    EXPECT_FALSE(s.stopped());
    EXPECT_EQ(code, 0);
    ExpectTerminalRestored(s);
    EXPECT_EQ(s.row(4).rfind("\"THE BUTTERFLY AND I\" by Lord Pembly Quoddle", 0), 0u)
        << s.screenText();
  }
}

// Ctrl-Z typed while a shell without job control runs stops that shell and what it runs, in
// the program's own process group: the program neither stops with them nor waits for ever.
TEST(Host, CtrlZInAShellWithoutJobControlStopsNothingForGood) {
  Script shell("sleep 1; exit 0");
  PtyScreen s;
  s.start(kBinary, {"SHELL=" + shell.path});
  ASSERT_TRUE(ToShell(s));
  s.send("\x1a");
  ASSERT_TRUE(s.waitFor([&] { return s.row(5).find("Main Menu") != std::string::npos; }, 5000))
      << (s.stopped() ? "the program stopped" : "the shell never came back");
  EXPECT_FALSE(s.stopped());
}

// A terminal that has stopped reading, its buffer full, while the program writes a repaint:
// a signal still acts at once (a handler's own writes give up).
TEST(Host, SignalsActWhenTheTerminalHasStoppedReading) {
  const struct {
    int sig;
    int code;  // -1: stopped
  } cases[] = {{SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}, {SIGTSTP, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.sig));
    PtyScreen s;
    s.start(kBinary, {});
    ASSERT_TRUE(ToMenu(s));
    // Repaints nobody reads, until the program blocks in a write.
    for (int i = 0; i < 40; ++i) s.resize(i % 2 ? 80 : 120, i % 2 ? 25 : 40);
    EXPECT_EQ(s.waitExit(500, false), -1) << "still running, the terminal not read";
    s.signal(c.sig);
    if (c.code < 0) {
      bool stopped = false;
      for (int i = 0; i < 200 && !stopped; ++i) {
        stopped = s.stopped();
        if (!stopped) usleep(10'000);
      }
      EXPECT_TRUE(stopped) << "not stopped within 2 s";
    } else {
      EXPECT_EQ(s.waitExit(2000, false), c.code) << "not ended within 2 s";
    }
  }
}

TEST(Host, ATerminalThatCannotPlaceTheCursorIsRefused) {
  for (const char* term : {"TERM=dumb", "TERM"}) {  // "TERM" alone: unset
    PtyScreen s;
    s.start(kBinary, {term});
    EXPECT_EQ(s.waitExit(), 2) << term;
    EXPECT_EQ(s.output().find('\x1b'), std::string::npos) << term;
    EXPECT_NE(s.row(1).find("warbalon: needs a terminal that can place the cursor"),
              std::string::npos)
        << term;
  }
}

TEST(Host, ADcsStringIsSwallowedWhole) {
  PtyScreen s;
  s.start(kBinary, {});
  ASSERT_TRUE(ToMenu(s));
  ASSERT_TRUE(ChooseLine(s, [&] { return s.row(3).find("Set Options") != std::string::npos; }));
  s.settle(100);
  std::vector<ScreenCell> before = Cells(s);
  s.send("\x1bP1$r0;1m\x1b\\");
  s.send("\x1bP>|XTerm(379)\x1b\\");
  s.send("\x1bP10\x1b\\");
  s.settle(200);
  EXPECT_TRUE(Same(before, Cells(s))) << "the call duration or the focus changed";
}

TEST(Host, TheShellGetsOnlyTheTerminalAndDoesNotOutliveTheProgram) {
  // A descriptor the program itself inherited, without close-on-exec.
  int inherited = open("/dev/null", O_RDONLY);
  ASSERT_GE(inherited, 3);
  PtyScreen s;
  s.fixedTimeOfDay = false;  // libfaketime keeps a descriptor of its own
  s.start(kBinary, FixedTimeWithoutFiles({"SHELL=/bin/sh"}));
  close(inherited);
  ASSERT_TRUE(ToShell(s));
  std::vector<pid_t> kids;
  ASSERT_TRUE(s.waitFor([&] { return !(kids = s.children()).empty(); }));
  ASSERT_EQ(kids.size(), 1u);
  char link[256];
  std::string mine = "/proc/" + std::to_string(s.pid()) + "/fd/" + std::to_string(inherited);
  ssize_t n = readlink(mine.c_str(), link, sizeof link - 1);
  ASSERT_GT(n, 0) << "the program should hold the inherited descriptor";
  std::string dir = "/proc/" + std::to_string(kids[0]) + "/fd";
  s.settle(200);
  std::vector<std::string> targets;
  for (int fd = 0; fd < 256; ++fd) {
    n = readlink((dir + "/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
    if (n > 0) targets.push_back(std::to_string(fd) + " " + std::string(link, size_t(n)));
  }
  ASSERT_GE(targets.size(), 3u);
  for (const std::string& t : targets)
    EXPECT_TRUE(t.find("/dev/pts/") != std::string::npos || t.find("/dev/tty") != std::string::npos)
        << "the shell inherited " << t;

  s.signal(SIGTERM);
  EXPECT_EQ(s.waitExit(), 128 + SIGTERM);
  EXPECT_NE(access(("/proc/" + std::to_string(kids[0])).c_str(), F_OK), 0)
      << "the shell outlived the program";
  ExpectTerminalRestored(s);
}

TEST(Host, AShellThatLeavesOddModesDoesNotGarbleTheScreen) {
  // A scroll region with origin mode, insert mode, and the line-drawing set shifted in.
  Script shell("printf '\\033[5;10r\\033[?6h\\033[4h\\033)0\\016'");
  PtyScreen s;
  s.start(kBinary, {"SHELL=" + shell.path});
  ASSERT_TRUE(ToMenu(s));
  ASSERT_TRUE(AnnoyOff(s));
  s.send("\x1b[4~\x1b[A");
  ASSERT_TRUE(s.waitForText(25, "Shell to DOS."));
  s.settle(100);
  std::vector<ScreenCell> before = Cells(s);
  size_t from = s.output().size();
  s.send("\r");
  ASSERT_TRUE(s.waitFor([&] { return s.count("\x1b[2J", from) >= 2; }));  // blank, then back
  s.settle(300);
  EXPECT_TRUE(Same(before, Cells(s))) << "the menu screen came back garbled";
  // The shell's blank and reminder: one clear, not the screen cell by cell.
  const std::string reminder = "DOS Shell:  Type EXIT to return to Warbalon";
  size_t at = s.output().find(reminder, from);
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(at + reminder.size() - from, 400u);
}

TEST(Host, WithoutColourEraseEveryCellShowsItsColour) {
  Script shell("sleep 1");
  PtyScreen s;
  s.noBce = true;
  s.start(kBinary, {"TERM=screen", "SHELL=" + shell.path});
  ASSERT_TRUE(s.waitForText(6, "Warbalon"));
  s.settle(100);
  EXPECT_EQ(DefaultBackgroundCells(s), 0) << "in the title window";
  ASSERT_TRUE(ToShell(s));
  s.settle(100);
  EXPECT_EQ(DefaultBackgroundCells(s), 80 * 25)
      << "the shell's blank screen is in the terminal's own colours";
  ASSERT_TRUE(s.waitForText(5, "Main Menu"));
  s.settle(200);
  EXPECT_EQ(DefaultBackgroundCells(s), 0) << "in the menu after the shell";
}

TEST(Host, AFloodOfRefusedKeysIsBehindTheProgramAtOnce) {
  PtyScreen s;
  s.start(kBinary, {});
  ASSERT_TRUE(ToMenu(s));
  ASSERT_TRUE(ChooseLine(s, [&] { return s.row(3).find("Set Options") != std::string::npos; }));
  // Each letter is refused by the call duration field and would sound a beep.
  for (int i = 0; i < 20; ++i) s.send(std::string(100, 'x'));
  s.send("\x1b[21~");  // F10
  EXPECT_TRUE(s.waitFor([&] { return s.row(3).find("Set Options") == std::string::npos; }, 3000))
      << "still working through the flood";
}

TEST(Host, AHangupEndsACallingRunPromptly) {
  PtyScreen s;
  s.start(kBinary, {}, ".", true);  // no SIGHUP: only the terminal itself tells
  ASSERT_TRUE(ToMenu(s));
  ASSERT_TRUE(AnnoyOff(s, "30"));
  ASSERT_TRUE(TagFirstBirds(s, 1));
  ASSERT_TRUE(StartCalling(s));
  s.hangup();
  int code = s.waitExit(2000);
  EXPECT_EQ(code, 129) << "the run went on after the hangup";
}

TEST(Host, TheSoundDeviceIsHeldOnlyForARun) {
  std::string wav = "/tmp/warbalon-device-" + std::to_string(getpid()) + ".wav";
  PtyScreen s;
  s.start(kBinary, {"ALSA_CONFIG_PATH=" WARBALON_CAPTURE_CONFIG, "WARBALON_CAPTURE=" + wav});
  ASSERT_TRUE(ToMenu(s));
  ASSERT_TRUE(AnnoyOff(s, "5"));
  ASSERT_TRUE(TagFirstBirds(s, 1));
  EXPECT_FALSE(s.holds(wav)) << "open before any sound";
  ASSERT_TRUE(StartCalling(s));
  EXPECT_TRUE(s.waitFor([&] { return s.holds(wav); }, 1000));
  ASSERT_TRUE(s.waitFor([&] { return s.row(7).find("Now Calling") == std::string::npos; }, 20000));
  EXPECT_TRUE(s.waitFor([&] { return !s.holds(wav); }, 1000))
      << "still open a second after the run";
  std::remove(wav.c_str());
}

TEST(Host, AStuckSoundDeviceKeepsNothingWaiting) {
  // The device writes into a pipe that nobody reads: it blocks in its open.
  std::string fifo = "/tmp/warbalon-stuck-" + std::to_string(getpid());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  PtyScreen s;
  s.start(kBinary, {"ALSA_CONFIG_PATH=" WARBALON_CAPTURE_CONFIG, "WARBALON_CAPTURE=" + fifo});
  ASSERT_TRUE(ToMenu(s));
  ASSERT_TRUE(AnnoyOff(s, "5"));
  ASSERT_TRUE(TagFirstBirds(s, 1));
  ASSERT_TRUE(StartCalling(s));
  // Five tones of at most 1.2 s: the run keeps its own time.
  EXPECT_TRUE(s.waitFor([&] { return s.row(7).find("Now Calling") == std::string::npos; }, 8000));
  s.send("\x1b[4~");
  ASSERT_TRUE(s.waitForText(25, "Exit Warbalon."));
  s.send("\r");
  EXPECT_EQ(s.waitExit(3000), 0);
  std::remove(fifo.c_str());
}

}  // namespace

// The terminal layer in a process of its own on a pseudo-terminal: what it found at the start
// (the handlers of its signals, the terminal's modes) is there again once it is gone.
TEST(Host, TheTerminalPutsBackTheHandlersAndModesItFound) {
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    struct sigaction mine {};
    mine.sa_handler = [](int) {};
    sigemptyset(&mine.sa_mask);
    sigaction(SIGWINCH, &mine, nullptr);
    signal(SIGINT, SIG_IGN);
    // The rest as the process has them: the defaults, or a sanitizer's own.
    const int others[] = {SIGTSTP, SIGCONT, SIGTERM, SIGHUP, SIGSEGV, SIGPIPE};
    struct sigaction found[NSIG] = {};
    for (int sig : others) sigaction(sig, nullptr, &found[sig]);
    termios before{};
    tcgetattr(0, &before);
    {
      platform::PosixTerminal terminal;
      terminal.enter();
      terminal.suspend();
      terminal.resume();
      terminal.leave();
    }
    struct sigaction now {};
    sigaction(SIGWINCH, nullptr, &now);
    if (now.sa_handler != mine.sa_handler) _exit(10);
    sigaction(SIGINT, nullptr, &now);
    if (now.sa_handler != SIG_IGN) _exit(11);
    for (int sig : others) {
      sigaction(sig, nullptr, &now);
      if (now.sa_handler != found[sig].sa_handler) _exit(20 + sig);
    }
    termios after{};
    tcgetattr(0, &after);
    if (after.c_lflag != before.c_lflag || after.c_iflag != before.c_iflag ||
        after.c_oflag != before.c_oflag || after.c_cflag != before.c_cflag)
      _exit(12);
    _exit(0);
  }
  // Read what it writes, so that it never waits on a full terminal.
  int status = 0;
  for (;;) {
    char buf[4096];
    pollfd pfd{master, POLLIN, 0};
    if (poll(&pfd, 1, 100) > 0 && ::read(master, buf, sizeof buf) <= 0) {
    }
    if (waitpid(pid, &status, WNOHANG) == pid) break;
  }
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10, 11: a handler of ours stayed; 12: the modes; "
                                       "20 + n: signal n not back to its handler";
}

// The built program against what a real terminal can throw at it: signals in the middle of a
// dialog, garbage on the input, resizes, and text that tries to steer the terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "help/help_file.h"
#include "menu_driver.h"
#include "pty_screen.h"
#include "terminal_checks.h"

namespace {

const std::string kBinary = WARBALON_BINARY;

bool RowHas(const PtyScreen& s, int row, const std::string& text) {
  return s.row(row).find(text) != std::string::npos;
}

// A dialog of the program, how to get into it from the main menu, and what shows it is up.
struct Dialog {
  const char* name;
  std::string dir;  // where the program starts: the help file is looked for there
  std::function<::testing::AssertionResult(PtyScreen&)> open;
  std::string close;  // the key that leaves it
};

const std::vector<Dialog>& Dialogs() {
  static const std::vector<Dialog> dialogs = {
      {"the options dialog", ".",
       [](PtyScreen& s) { return ChooseLine(s, [&] { return RowHas(s, 3, "Set Options"); }); },
       "\x1b"},
      {"the bird list", ".", OpenBirdList, "\x1b[21~"},
      {"the help viewer", WARBALON_BUILD_DIR,
       [](PtyScreen& s) {
         s.send("\x1bOP");
         return s.waitForText(3, "HELP FROM THE DEUS EX MACHINA");
       },
       "\x1b[21~"},
      {"a message box", ".",
       [](PtyScreen& s) {
         // Calling with nothing tagged.
         if (auto ok = AnnoyOff(s); !ok) return ok;
         s.send("\x1b[1~\x1b[B\x1b[B");
         if (auto ok = s.waitForText(25, "Call 'dem birds!"); !ok) return ok;
         return ChooseLine(s, [&] { return ScreenHas(s, " No Birds! "); });
       },
       "\x1b"},
      {"the calling run", ".",
       [](PtyScreen& s) {
         if (auto ok = AnnoyOff(s, "5"); !ok) return ok;
         if (auto ok = TagFirstBirds(s, 1); !ok) return ok;
         return StartCalling(s);
       },
       ""},  // a timed wait: the run ends by itself
  };
  return dialogs;
}

TEST(Faults, SignalsInAnyDialogRestoreTheTerminal) {
  for (const Dialog& d : Dialogs()) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
      SCOPED_TRACE(std::string(d.name) + ", " + strsignal(sig));
      PtyScreen s;
      s.start(kBinary, {}, d.dir);
      ASSERT_TRUE(ToMenu(s));
      ASSERT_TRUE(d.open(s));
      s.settle(50);
      s.signal(sig);
      EXPECT_EQ(s.waitExit(), 128 + sig);
      ExpectTerminalRestored(s);
    }
  }
}

TEST(Faults, ResizesInADialogAndInATimedWait) {
  for (const Dialog& d : Dialogs()) {
    SCOPED_TRACE(d.name);
    PtyScreen s;
    s.start(kBinary, {}, d.dir);
    ASSERT_TRUE(ToMenu(s));
    ASSERT_TRUE(d.open(s));
    s.settle(50);
    std::vector<std::string> shown;
    for (int r = 1; r <= 25; ++r) shown.push_back(s.row(r));
    s.resize(70, 20);
    ASSERT_TRUE(s.waitFor([&] { return ScreenHas(s, "needs a terminal of at least 80 x 25"); }));
    s.resize(80, 25);
    ASSERT_TRUE(s.waitFor([&] { return !ScreenHas(s, "needs a terminal"); }));
    s.settle(50);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.row(r), shown[size_t(r - 1)]) << "row " << r;
    // Still answering: leave the dialog, or let the run end, and the menu is back.
    s.send(d.close);
    ASSERT_TRUE(s.waitForText(5, "Main Menu", 60000));
    EXPECT_TRUE(s.waitFor([&] { return !ScreenHas(s, "Now Calling"); }, 60000));
  }
}

TEST(Faults, GarbageInputChoosesNothingAndKeysStillWork) {
  PtyScreen s;
  s.start(kBinary, {});
  ASSERT_TRUE(ToMenu(s));
  s.settle(100);
  std::vector<std::string> before;
  for (int r = 1; r <= 25; ++r) before.push_back(s.row(r));

  std::mt19937 rng(20261222);
  auto randomBytes = [&](size_t n) {
    std::string b;
    for (size_t i = 0; i < n; ++i) b += char(rng() & 0xff);
    return b;
  };
  std::string pasted = randomBytes(3000);
  ASSERT_EQ(pasted.find("\x1b[201~"), std::string::npos);
  std::string garbage = "\x1b[200~" + pasted + "\x1b[201~";
  garbage += "\x1b[" + std::string(10000, '1') + "A";  // overlong, split by reads
  std::string title = randomBytes(9000);
  for (char& c : title)
    if (c == '\x07' || c == '\x1b') c = '.';              // either would end the sequence early
  garbage += "\x1b]0;" + title + "\x07";                  // a string sequence too long
  garbage += "\x1b[<0;99999;99999M\x1b[<0;99999;99999m";  // huge mouse coordinates
  garbage += "\x1b[<32;4294967296;1M\x1b[M\xff\xff\xff\x1b[32;99999;99999M";
  garbage += "\xc0\xaf\xed\xa0\x80\xf8\x88\x80\x80\x80\xff\xfe\x80\xbf\xf4\x90\x80\x80";
  garbage += "\x1b[I\x1b[O\x1b[?1;2c\x1b[>0;10;1c\x1b_x\x1b\\";  // focus, replies, a string
  s.send(garbage);
  for (const char* cut : {"\x1b[", "\x1b[1;", "\x1b[<0;12", "\x1bO", "\x1b]0;ti", "\xe2\x96"}) {
    s.send(cut);  // truncated, then silence
    s.settle(80);
  }
  s.settle(300);
  ASSERT_EQ(s.waitExit(0), -1) << "still running";
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.row(r), before[size_t(r - 1)]) << "row " << r;
  EXPECT_EQ(s.cell(8, 7).bg, 248) << "Configure Warbalon still highlighted";

  s.send("\x1b[B");
  ASSERT_TRUE(s.waitForText(25, "Select Birds to call."));
  s.send("\x1b[4~");  // End: Quit
  ASSERT_TRUE(s.waitForText(25, "Exit Warbalon."));
  int code = -1;
  ASSERT_TRUE(ChooseLine(s, [&] { return (code = s.waitExit(0)) >= 0; }));
  EXPECT_EQ(code, 0);
}

std::string Record(const std::string& title, const std::vector<std::string>& lines) {
  uint8_t r[helpfile::kRecordSize];
  helpfile::EncodeRecord({title, lines}, r);
  return std::string(reinterpret_cast<char*>(r), sizeof r);
}

TEST(Faults, ControlBytesInHelpTextShowAsPcGlyphs) {
  char tmpl[] = "/tmp/warbalon-e2e-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::ofstream(dir + "/Warbalon.HLP", std::ios::binary)
      << Record("\x1b]0;pwned\x07", {"\x1b[2J\x1b[41mX", "\x0e\x0f\x7f\x9b\x1b]4;1;#ff0000\x07"});
  PtyScreen s;
  s.start(kBinary, {}, dir);
  ASSERT_TRUE(ToMenu(s));
  s.send("\x1bOP");
  ASSERT_TRUE(s.waitForText(3, "HELP FROM THE DEUS EX MACHINA"));
  EXPECT_TRUE(RowHas(s, 8, "\u2190]0;pwned\u2022")) << s.row(8);
  s.send("\r\r");  // Display
  ASSERT_TRUE(s.waitFor([&] { return RowHas(s, 11, "\u2190[2J\u2190[41mX"); })) << s.row(11);
  EXPECT_TRUE(RowHas(s, 10, "\u2190]0;pwned\u2022")) << "the page's title";
  EXPECT_TRUE(RowHas(s, 12, "\u266b\u263c\u2302\u00a2\u2190]4;1;#ff0000\u2022")) << s.row(12);
  int col = 1;
  while (col < 80 && s.cell(col, 11).ch != U'\u2190') ++col;
  EXPECT_EQ(s.cell(col, 11).bg, 19) << "the page's own blue, not the red asked for";
  EXPECT_EQ(s.cell(1, 1).ch, U'\u2591') << "the screen was not cleared";
  EXPECT_EQ(s.titleChanges, 0);
  EXPECT_EQ(s.output().find("\x1b]"), std::string::npos) << "no string sequence was written";
  EXPECT_EQ(s.output().find_first_of(std::string("\x07\x0e\x0f", 3)), std::string::npos);
  s.signal(SIGTERM);
  s.waitExit();
  (void)!system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace

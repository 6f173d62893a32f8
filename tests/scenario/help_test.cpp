// The help file readers on fixture files, and the help dialog.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/main_menu.h"
#include "harness.h"
#include "help/help_file.h"
#include "help/help_viewer.h"
#include "screen_picture.h"
#include "tui/browse_list.h"
#include "ui/fatal_error.h"
#include "ui/pad_centre.h"

using namespace keys;

namespace {

// Checks the help readers directly on fixture records, and the help dialog through queued keys,
// mouse events and screen checks. A dialog test puts a help file in place, queues its script and
// only then calls the viewer, which works through the script as it waits for input. Each check
// therefore sees the screen as it stands at that point of the script. Some tests keep the file in
// memory, others write it to a real folder, and both share the helpers for reading titles and for
// expecting the missing-file box.
std::vector<std::string> Titles(ui::Context& ctx) {
  tui::StringList l;
  EXPECT_TRUE(help::LoadTopicTitles(ctx, l));
  std::vector<std::string> v;
  for (int i = 1; i <= l.count(); ++i) v.push_back(l.text(i));
  return v;
}

// The box for a missing help file, closed by Enter.
void ExpectWhoops(Harness& h) {
  // This only queues the check and the Enter that follows, so it has to be called before the code
  // that opens the box.
  h.check([&] {
    EXPECT_EQ(h.text(7, 35, 43), " Whoops! ");
    EXPECT_EQ(h.text(9, 15, 64), ui::PadCentre("The File, Warbalon.HLP is missing.", 50));
    EXPECT_EQ(h.text(12, 15, 64), ui::PadCentre("God of Help, is NOT amused.", 50));
  });
  h.send(keys::Enter);
}

// The help file in memory, in the root folder or where a test puts it.
class HelpTest : public Harness {
 protected:
  void SetUp() override { prepare(); }
  void writeHelp(const std::string& bytes, const std::string& path = "/Warbalon.HLP") {
    // Replaces a file already at that path; files at other paths stay.
    files.contents[path] = bytes;
  }
  std::vector<std::string> titles() { return Titles(ctx); }
  void expectWhoops() { ExpectWhoops(*this); }
};

// An empty file is a valid help file with no topics, so loading succeeds and no box appears.
TEST_F(HelpTest, TitlesInFileOrderAndAnEmptyFile) {
  writeHelp("");
  EXPECT_TRUE(titles().empty());
  writeHelp(HelpRecord("One", {}) + HelpRecord("", {"x"}) + HelpRecord("Three", {}));
  EXPECT_EQ(titles(), (std::vector<std::string>{"One", "", "Three"}))
      << "an empty title still counts";
  tui::StringList lines;
  // Topics are numbered from 1 by their place in the file, so the record with the empty title is
  // topic 2.
  EXPECT_TRUE(help::LoadTopicLines(ctx, 2, lines));
  ASSERT_EQ(lines.count(), 1);
  EXPECT_EQ(lines.text(1), "x") << "later topics keep their numbers";
}

// Each step adds a file in a folder searched earlier and leaves the others in place, so a changed
// title proves the search order and not just that a file was found.
TEST_F(HelpTest, TheCurrentFolderFirstThenTheProgramsFolders) {
  writeHelp(HelpRecord("Installed", {}), "/usr/share/Warbalon.HLP");
  // Searched in this order: /usr/bin has no file yet, so the one in /usr/share is used.
  ctx.helpFolders = {"/usr/bin", "/usr/share"};
  EXPECT_EQ(titles(), (std::vector<std::string>{"Installed"})) << "the first folder that has it";
  writeHelp(HelpRecord("Beside the program", {}), "/usr/bin/Warbalon.HLP");
  EXPECT_EQ(titles(), (std::vector<std::string>{"Beside the program"}));
  writeHelp(HelpRecord("My own", {}));
  EXPECT_EQ(titles(), (std::vector<std::string>{"My own"})) << "the user's own file wins";
  tui::StringList lines;
  // The lines are looked up with the same folders in place; topic 1 of the user's file has no
  // lines, which still counts as success.
  EXPECT_TRUE(help::LoadTopicLines(ctx, 1, lines));
  // Nowhere at all: the program's own box, as before.
  files.contents.clear();
  expectWhoops();
  tui::StringList none;
  // Opens the box, uses up the Enter queued by expectWhoops and then reports failure.
  EXPECT_FALSE(help::LoadTopicTitles(ctx, none));
}

// Covers both ends of the line count: a topic with none and one with twenty, the most that a
// record yields.
TEST_F(HelpTest, LinesOfATopic) {
  std::vector<std::string> twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back("line " + std::to_string(i));
  writeHelp(HelpRecord("Empty", {}) + HelpRecord("Full", twenty));
  tui::StringList lines;
  EXPECT_TRUE(help::LoadTopicLines(ctx, 1, lines));
  EXPECT_EQ(lines.count(), 0);
  EXPECT_TRUE(help::LoadTopicLines(ctx, 2, lines));
  ASSERT_EQ(lines.count(), 20);
  EXPECT_EQ(lines.text(20), "line 20");
}

// Overwrites length bytes in a finished record. The title length is byte 0 and the title takes
// bytes 1 to 20, so the line count is byte 21 and the first line's length byte 22. The reader has
// to cut 200 to 20, 60 to 20 and 250 to 40. Where char is signed, 200 and 250 are stored as
// negative values, so the reader must also take them as unsigned.
TEST_F(HelpTest, LengthsBeyondTheFieldsAreLimitedToThem) {
  std::string r = HelpRecord("T", {"a"});
  r[0] = char(200);   // title length
  r[21] = char(60);   // line count
  r[22] = char(250);  // line 1 length
  writeHelp(r);
  std::vector<std::string> t = titles();
  // Stops the test here if the list is empty, before t[0] is read.
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].size(), 20u);
  tui::StringList lines;
  EXPECT_TRUE(help::LoadTopicLines(ctx, 1, lines));
  // Only one line was given, yet twenty come back, because the count byte decides and not the
  // text.
  EXPECT_EQ(lines.count(), 20);
  EXPECT_EQ(lines.text(1).size(), 40u);
}

// Two whole records are followed by 100 bytes, too few for a third. The reader must raise the
// error and not treat the tail as the end of the file.
TEST_F(HelpTest, APartialRecordIsTheFatalError100) {
  writeHelp(HelpRecord("A", {}) + HelpRecord("B", {}) + std::string(100, 'x'));
  tui::StringList l;
  try {
    help::LoadTopicTitles(ctx, l);
    // Reached only if the call returns normally.
    FAIL() << "no fatal error";
  } catch (const ui::FatalError& e) {
    EXPECT_EQ(e.code, 100);
  }
  // Titles go into the list as they are read, so those before the broken record are still there
  // after the throw.
  EXPECT_EQ(l.count(), 2) << "the first two titles were read";
  writeHelp(HelpRecord("A", {}));
  EXPECT_THROW(help::LoadTopicLines(ctx, 2, l), ui::FatalError) << "a topic past the last record";
}

TEST_F(HelpTest, AFileDeletedAfterTheTitlesIsMissingForTheTopic) {
  writeHelp(HelpRecord("Gone", {"soon"}));
  // Runs once the viewer is waiting for input, after it has loaded the titles; clearing the files
  // any earlier would bring up the box at the start instead.
  check([&] { files.contents.clear(); });
  send(Enter).send(Enter);  // Display: the page cannot be read
  expectWhoops();
  // The viewer is still open after the box closes, so it needs its own key to end.
  send(F10);
  help::RunHelpViewer(ctx);
  EXPECT_TRUE(term.scriptDone());
}

class HelpDialogTest : public HelpTest {
 protected:
  void SetUp() override {
    // This override hides the base version, so the base must be called for prepare() to run.
    HelpTest::SetUp();
    std::string file;
    // Seven topics are more than the five visible list rows, so the list has to scroll.
    for (int i = 1; i <= 7; ++i) {
      std::vector<std::string> lines;
      // Only topic 1 has more lines (12) than the seven rows of the page, so it is the one to use
      // for scrolling a page.
      for (int k = 1; k <= (i == 1 ? 12 : 1); ++k)
        lines.push_back("Topic " + std::to_string(i) + " line " + std::to_string(k));
      // The first title fills all 20 characters of the field; the second marks a highlighted
      // letter with tildes.
      file += HelpRecord(i == 1   ? "A twenty-char title!"
                         : i == 2 ? "Hot ~k~ey"
                                  : "Topic " + std::to_string(i),
                         lines);
    }
    writeHelp(file);
  }
  // Screen cells of the list rows: window interior starts at (11, 4).
  int listRow(int n) { return 4 + 5 + n - 1 - 1; }  // rows 5-9 of the interior
};

TEST_F(HelpDialogTest, TheDialogAsItOpens) {
  // The list focused: a double frame, its current row lit, a scroll bar with five titles or
  // more, 17 characters of a title, the ~k~ letter highlighted; the portrait; the buttons.
  check([&] { EXPECT_TRUE(pictures::Matches(screen(), "help_open")); });
  send(Tab);
  // Display focused; the list single-framed without its scroll bar, the current row in the
  // second colour.
  check([&] { EXPECT_TRUE(pictures::Matches(screen(), "help_display_focused")); });
  // The ring is list, Display, About, Exit, so three Tabs from Display come back to the list.
  send(Tab).send(Tab).send(Tab);
  // 201 is the corner of a double frame, which the list has only while it is focused.
  check([&] { EXPECT_EQ(ch(40, 7), 201) << "the Tab ring back to the list"; });
  send(Esc);
  check([&] { EXPECT_EQ(ch(40, 7), 201) << "Esc keeps the dialog, focus where it was"; });
  send(F10);
  help::RunHelpViewer(ctx);
  // 176 is the character that fills the desktop, so the dialog no longer covers this cell.
  EXPECT_EQ(ch(40, 7), 176) << "F10 closed it";
}

TEST_F(HelpDialogTest, DisplayShowsThePageWhichScrolls) {
  send(Enter);  // from the list to Display
  send(Enter);
  check([&] {
    EXPECT_EQ(ch(34, 10), 218) << "the page at (34, 10)-(76, 18)";
    EXPECT_EQ(ch(76, 18), 217);
    EXPECT_EQ(text(10, 45, 64), "A twenty-char title!") << "the whole title";
    EXPECT_EQ(attr(45, 10), 27);
    // The page is 41 cells wide inside its frame, columns 35 to 75: 14 characters of text and 27
    // blanks.
    EXPECT_EQ(text(11, 35, 75), "Topic 1 line 1" + std::string(27, ' '));
    EXPECT_TRUE(attrs(11, 35, 75, 31));
    EXPECT_EQ(text(17, 35, 48), "Topic 1 line 7");
  });
  send(PgDn);
  check([&] { EXPECT_EQ(text(11, 35, 48), "Topic 1 line 6") << "the last page"; });
  send(CtrlPgUp).send(Down).send(Down).send(End).send(Right);
  check([&] {
    EXPECT_EQ(text(11, 35, 48), "Topic 1 line 3") << "40-character lines always fit: no sideways";
  });
  send(Esc);
  check([&] {
    EXPECT_EQ(ch(76, 18), 176) << "the page closed";
    EXPECT_TRUE(attrs(17, 17, 29, 47)) << "the focus still on Display";
  });
  send(Enter);
  check([&] { EXPECT_EQ(text(10, 45, 64), "A twenty-char title!") << "the same topic again"; });
  send(Click(37, 10));              // the page's close icon
  send(Tab).send(Tab).send(Enter);  // Exit
  help::RunHelpViewer(ctx);
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(HelpDialogTest, TheListScrollsAndTheMouseWorks) {
  // Six Downs make topic 7 current. With five rows showing, the top row is 7 - 5 + 1 = 3.
  for (int i = 0; i < 6; ++i) send(Down);
  check([&] {
    EXPECT_EQ(text(8, 41, 47), "Topic 3") << "scrolled: topic 7 at the bottom";
    EXPECT_EQ(text(12, 41, 47), "Topic 7");
  });
  send(Click(45, 9));
  check([&] { EXPECT_TRUE(attrs(9, 41, 57, 10)) << "a click highlights its row"; });
  // Two presses on the same cell make the double click. The focus moves on the second press,
  // before any release for it is sent.
  term.bytes(Press(45, 10)).bytes(Release(45, 10), 0).bytes(Press(45, 10), 100);
  check([&] { EXPECT_TRUE(attrs(17, 17, 29, 47)) << "a double click moves on to Display"; });
  send(Click(34, 17));  // About
  check([&] {
    EXPECT_EQ(ch(19, 5), 218) << "About: 42 x 14 at (19, 5)";
    EXPECT_EQ(ch(60, 18), 217);
    EXPECT_EQ(attr(19, 5), 112);
    EXPECT_EQ(attr(22, 5), 122) << "the close icon";
    EXPECT_EQ(text(8, 20, 59), ui::PadCentre("Hrodmar - The Deus Ex Machina", 40));
    EXPECT_EQ(text(11, 20, 59), ui::PadCentre("Quillorax's Bitchin' Help Utility", 40));
  });
  // Esc closes only the About box; the viewer goes on until Exit is clicked.
  send(Esc).send(Click(55, 17));  // Exit
  help::RunHelpViewer(ctx);
  EXPECT_TRUE(term.scriptDone());
}

// The wheel scrolls where the arrows do: the topics under the pointer, then the page.
TEST_F(HelpDialogTest, TheWheelScrollsTheTopicsAndThePage) {
  for (int i = 0; i < 6; ++i) send(WheelDown(45, 9));
  check([&] {
    EXPECT_EQ(text(8, 41, 47), "Topic 3") << "scrolled as by six Downs";
    EXPECT_TRUE(attrs(12, 41, 57, 10)) << "Topic 7 current";
  });
  // The bar goes from row 12 to row 11.
  send(WheelUp(45, 9));
  check([&] { EXPECT_TRUE(attrs(11, 41, 57, 10)) << "up a notch"; });
  // Home returns to topic 1, the only one long enough for the wheel to scroll its page.
  send(Home).send(Enter).send(Enter);  // Display the first topic
  check([&] { EXPECT_EQ(text(11, 35, 48), "Topic 1 line 1"); });
  send(WheelDown(50, 14)).send(WheelDown(50, 14));
  check([&] { EXPECT_EQ(text(11, 35, 48), "Topic 1 line 3") << "two notches, two lines"; });
  send(Esc).send(F10);
  help::RunHelpViewer(ctx);
  EXPECT_TRUE(term.scriptDone());
}

// Runs the list on its own, without the viewer, because help lines of at most 40 characters never
// need sideways scrolling.
TEST_F(HelpTest, TheBrowseListScrollsSidewaysToTheLongestLine) {
  tui::StringList lines;
  lines.append("short");
  // 53 characters in a window 41 wide inside: End has to shift the text by 12 columns to put "END"
  // in columns 73 to 75.
  lines.append(std::string(50, '-') + "END");
  tui::BrowseList page(console, lines);
  page.window().setCorners(34, 10, 76, 18);
  send(End);
  check([&] { EXPECT_EQ(text(12, 73, 75), "END") << "End: the longest line's end in view"; });
  // Each Left shifts the text by one column, so two of them leave only the E of "END" in view.
  send(Left).send(Left);
  check([&] { EXPECT_EQ(text(12, 73, 75), "--E"); });
  send(Home);
  check([&] { EXPECT_EQ(text(11, 35, 39), "short"); });
  send(Click(76, 17));  // the vertical bar's down arrow
  check([&] { EXPECT_EQ(text(11, 35, 39), "short") << "two lines fit: nothing to scroll"; });
  send(F10);
  // The list returns the key that closed it.
  EXPECT_EQ(page.run(), screen::kF10);
}

TEST_F(HelpTest, DisplayWithNoTopicsDoesNothing) {
  writeHelp("");
  // Tab moves to Display and Enter presses it, with no current topic to open.
  send(Tab).send(Enter);
  check([&] { EXPECT_EQ(ch(76, 18), 176) << "no page"; });
  send(F10);
  help::RunHelpViewer(ctx);
}

TEST_F(HelpTest, F1InTheMenuAndTheMissingFile) {
  // Keeps the annoyance trigger from getting in the way when Quit is chosen.
  ctx.settings.annoyOn = 0;
  // Moves off the first line, so that the check after the box can tell a kept highlight from one
  // that was reset.
  send(Down).send(F1);
  expectWhoops();
  check([&] {
    EXPECT_EQ(attr(8, 9), 112) << "the same highlight";
    EXPECT_EQ(text(25, 13, 33), "Select Birds to call.");
  });
  // End moves to Quit and Enter chooses it; without them RunMainMenu would not return.
  send(End).send(Enter);
  app::RunMainMenu(ctx);
}

// What only a real folder can show: the file as the system opens it.
class HelpOnDiskTest : public Harness {
 protected:
  HelpOnDiskTest() : Harness(RealFiles{}) {}
  void SetUp() override { prepare(); }
  // The name has no folder, so the file lands in the current one. Binary mode matters on Windows,
  // where text mode would turn a length byte of 10 into two bytes and shift the rest of the
  // record.
  void writeHelp(const std::string& bytes, const std::string& name = "Warbalon.HLP") {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::vector<std::string> titles() { return Titles(ctx); }
  ScratchFolder folder_;
};

TEST_F(HelpOnDiskTest, ReadOnlyAndOddNamesAndWhatIsNotAFile) {
  namespace fs = std::filesystem;
  writeHelp(HelpRecord("Mine", {}));
  fs::permissions("Warbalon.HLP", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(titles(), std::vector<std::string>{"Mine"}) << "read-only is read like any other";
  // Windows can refuse to remove a read-only file, so the write permission comes back first.
  fs::permissions("Warbalon.HLP", fs::perms::owner_write, fs::perm_options::add);
  fs::remove("Warbalon.HLP");
  writeHelp(HelpRecord("Upper", {}), "WARBALON.hlp");
  EXPECT_EQ(titles(), std::vector<std::string>{"Upper"}) << "matched without regard to case";
  fs::remove("WARBALON.hlp");
#ifdef _WIN32
  const int kinds = 2;  // Windows has no FIFO in a folder
#else
  const int kinds = 3;
#endif
  // The FIFO comes last, so a smaller count leaves out just that case.
  for (int kind = 0; kind < kinds; ++kind) {
    SCOPED_TRACE(kind == 0 ? "missing" : kind == 1 ? "a directory" : "a FIFO");
    if (kind == 1) fs::create_directory("Warbalon.HLP");
#ifndef _WIN32
    // A plain open of a FIFO for reading blocks until a writer appears, so a reader that did not
    // rule it out would hang here.
    if (kind == 2) mkfifo("Warbalon.HLP", 0644);
#endif
    ExpectWhoops(*this);
    tui::StringList l;
    EXPECT_FALSE(help::LoadTopicTitles(ctx, l));
    EXPECT_TRUE(term.scriptDone());
    // Clears the way for the next kind. In the first round nothing is there, and remove simply
    // returns false.
    fs::remove("Warbalon.HLP");
  }
}

}  // namespace

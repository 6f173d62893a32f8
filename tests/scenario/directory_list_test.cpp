// The annoying file list over a real folder made for the test, and over directories in memory.
#include "tui/directory_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "annoy/annoyances.h"
#include "harness.h"

using namespace keys;

namespace {

// Screen places: the list window is (10, 5)-(71, 20); four columns of 15 from column 11.
constexpr int kSeparatorRow = 18, kDetailsRow = 19;
// Reads one 15-column slot of the list, where col counts from 0 and row from 1, because row 5 of
// the screen is the window's top border. Cell(1, 2) is screen row 7, columns 26 to 40. Blanks that
// pad a short name are kept.
std::string Cell(int col, int row, Harness& h) {
  return h.text(5 + row, 11 + 15 * col, 25 + 15 * col);
}

// Makes a one-byte file dated 7 May 2026 at the given local time, so that its details line can be
// predicted.
void Touch(const std::string& path, int hour, int minute) {
  // The temporary stream is closed at the end of this statement, so its write cannot overwrite the
  // times set below.
  std::ofstream(path) << "x";
  tm t{};
  t.tm_year = 2026 - 1900, t.tm_mon = 4, t.tm_mday = 7, t.tm_hour = hour, t.tm_min = minute;
  // With -1, mktime works out whether summer time applies, so the hour reads back as given in
  // whatever zone the test runs.
  t.tm_isdst = -1;
  timespec ts[2] = {{mktime(&t), 0}, {mktime(&t), 0}};
  utimensat(AT_FDCWD, path.c_str(), ts, 0);
}

// A real folder: the list shows what the system says of each entry.
class FileListTest : public Harness {
 protected:
  FileListTest() : Harness(RealFiles{}) {}
  // Leaves eight entries to be listed: "..", two visible directories and five that are not
  // directories. The tests below count rows and key presses from this set, so an entry added here
  // shifts them.
  void SetUp() override {
    prepare();
    mkdir((root_ + "/sub").c_str(), 0755);
    mkdir((root_ + "/sub/deeper").c_str(), 0755);
    mkdir((root_ + "/.secret").c_str(), 0755);
    mkdir((root_ + "/empty").c_str(), 0755);
    Touch(root_ + "/noon.txt", 12, 5);
    Touch(root_ + "/after.txt", 14, 30);
    Touch(root_ + "/.hidden", 9, 0);
    Touch(root_ + "/locked.txt", 8, 0);
    // The write permission goes only after Touch has opened the file for writing.
    chmod((root_ + "/locked.txt").c_str(), 0444);
    // A FIFO is neither a folder nor a regular file, which is what earns it the S in its details
    // line.
    mkfifo((root_ + "/pipe").c_str(), 0644);
  }
  // The names shown, in order, read down the columns.
  std::vector<std::string> shown() {
    // Goes through rows 6 to 17 of each column, above the separator on row 18. A slot that is all
    // blank adds nothing, so the size of the result is the number of entries on screen.
    std::vector<std::string> names;
    for (int c = 0; c < 4; ++c)
      for (int r = 1; r <= 12; ++r) {
        std::string cell = Cell(c, r, *this);
        size_t end = cell.find_last_not_of(' ');
        if (end != std::string::npos) names.push_back(cell.substr(0, end + 1));
      }
    return names;
  }
  // Gives -1 for a name that is not shown, so a check that the place is greater than 2 also fails
  // when the name is missing.
  int find(const std::vector<std::string>& v, const std::string& s) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == s) return int(i);
    return -1;
  }
  // Must stay declared before root_, which is bound to this object's path.
  ScratchFolder folder_;
  const std::string& root_ = folder_.path();
};

// The keys and checks are queued first and played while AnnoyingFileList runs. What the checks
// collect in details can therefore be examined only after that call has returned.
TEST_F(FileListTest, ListsDirectoriesFirstThenEveryOtherEntryWithItsDetails) {
  send(Enter);  // the announcement
  check([&] {
    EXPECT_EQ(ch(10, 5), 218);
    EXPECT_EQ(ch(71, 20), 217);
    EXPECT_NE(text(5, 11, 70).find(root_ + "/*.*"), std::string::npos) << text(5, 1, 80);
    std::vector<std::string> names = shown();
    ASSERT_GE(names.size(), 8u);
    EXPECT_EQ(names[0], "..");
    // The directory pass: sub and empty, not the hidden directory.
    std::vector<std::string> dirs(names.begin() + 1, names.begin() + 3);
    // The test holds these two to places 1 and 2 but not to an order between them, so they are
    // sorted before the comparison.
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(dirs, (std::vector<std::string>{"empty", "sub"}));
    EXPECT_EQ(find(names, ".secret"), -1);
    for (const char* f : {"noon.txt", "after.txt", ".hidden", "locked.txt", "pipe"})
      EXPECT_GT(find(names, f), 2) << f;
    EXPECT_EQ(names.size(), 8u);
    EXPECT_TRUE(attrs(6, 11, 25, 112)) << "the first entry highlighted";
    // Entry n, counted from 1, stands on row 5 + n of the first column: rows 6 to 8 hold ".." and
    // the two directories, row 9 the first file.
    EXPECT_EQ(attr(11, 7), 8) << "a directory-pass entry";
    EXPECT_EQ(attr(11, 9), 9) << "a file";
    EXPECT_EQ(text(kSeparatorRow, 11, 70), Rep("─", 60));
    EXPECT_EQ(attr(11, kSeparatorRow), 95);
    EXPECT_EQ(attr(11, kDetailsRow), 91);
    EXPECT_NE(text(kDetailsRow, 11, 70).find("..             <DIR>"), std::string::npos);
  });
  // Walk the files and read their details lines.
  std::map<std::string, std::string> details;
  // Seven steps down from ".." visit the other seven of the eight entries.
  for (int i = 0; i < 7; ++i) {
    send(Down);
    check([&] {
      std::string d = text(kDetailsRow, 11, 70);
      size_t a = d.find_first_not_of(' ');
      // The name is the first word of the line, which is enough here because no name in this
      // folder holds a blank.
      std::string name = d.substr(a, d.find(' ', a) - a);
      details[name] = d;
    });
  }
  send(Esc);
  annoy::AnnoyingFileList(ctx);
  // The 1 is the single byte Touch wrote. Five past noon reads 12:05p, and 14:30 below reads
  // 2:30p.
  EXPECT_NE(details["noon.txt"].find("noon.txt           1 May 07,2026 12:05p    A"),
            std::string::npos)
      << details["noon.txt"];
  EXPECT_NE(details["after.txt"].find(" 2:30p    A"), std::string::npos) << details["after.txt"];
  // The attributes take four fixed places, R, H, S and A, with a blank for each one not set. So "R
  // A" is read-only and archive, and the FIFO's "  S " is system alone.
  EXPECT_NE(details["locked.txt"].find("R  A"), std::string::npos) << details["locked.txt"];
  EXPECT_NE(details[".hidden"].find(" H A"), std::string::npos) << details[".hidden"];
  EXPECT_NE(details["pipe"].find("  S "), std::string::npos) << details["pipe"];
  EXPECT_NE(details["sub"].find("<DIR>"), std::string::npos);
}

TEST_F(FileListTest, NamesThatWouldSteerTheTerminalShowAsPlainText) {
  // The name holds three control characters, ESC, BEL and ESC, and each is to appear as one
  // question mark. At 14 characters it fits a 15-column slot uncut.
  Touch(root_ + "/\x1b]0;pwned\x07\x1b[2J", 10, 0);
  check([&] { term.takeOutput(); });  // the announcement: what the list writes comes next
  send(Enter);
  check([&] {
    EXPECT_GE(find(shown(), "?]0;pwned??[2J"), 0);
    std::string out = term.takeOutput();
    ASSERT_NE(out.find("?]0;pwned??[2J"), std::string::npos);
    EXPECT_EQ(out.find("\x1b]"), std::string::npos) << "no string sequence reached the terminal";
    EXPECT_EQ(out.find('\x07'), std::string::npos);
    // This holds only because the earlier output was taken away first: a whole repaint writes this
    // same sequence.
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
  });
  send(Esc);
  annoy::AnnoyingFileList(ctx);
}

TEST_F(FileListTest, StepsIntoDirectoriesAndRestoresTheCurrentOneOnClosing) {
  rmdir((root_ + "/empty").c_str());  // so that sub is the second entry, after ..
  send(Enter);
  // Row 7 is the second entry, sub. A click on a directory steps into it without a further Enter.
  send(Click(12, 7));
  check([&] {
    EXPECT_NE(text(5, 11, 70).find(root_ + "/sub/*.*"), std::string::npos) << text(5, 1, 80);
    EXPECT_EQ(text(6, 11, 12), "..");
    EXPECT_EQ(text(7, 11, 16), "deeper");
  });
  send(Down).send(Enter);  // into deeper, which holds nothing but ..
  check([&] {
    EXPECT_NE(text(5, 11, 70).find("/sub/deeper/*.*"), std::string::npos);
    EXPECT_EQ(text(6, 11, 25), ".." + std::string(13, ' '));
    EXPECT_EQ(text(7, 11, 25), std::string(15, ' '));
  });
  // Each Enter acts on "..", the entry highlighted on arrival: first from deeper to sub, then from
  // sub to the starting folder.
  send(Enter).send(Enter);  // up to sub, and up again
  check([&] { EXPECT_NE(text(5, 11, 70).find(root_ + "/*.*"), std::string::npos); });
  send(Click(12, 7));  // into sub again, and close from inside it
  send(Esc);
  annoy::AnnoyingFileList(ctx);
  char now[4096];
  ASSERT_TRUE(getcwd(now, sizeof now));
  EXPECT_EQ(std::string(now), root_) << "the current directory is back";
}

TEST_F(FileListTest, EnterOrAClickOnAFileClosesTheList) {
  // The entries: "..", two directories, then the files, so entry 4 is a file.
  for (const std::string& closer : {Down + Down + Down + Enter, Click(12, 9)}) {
    send(Enter);
    send(closer);
    annoy::AnnoyingFileList(ctx);
    // Input would be left over if the list had closed too early. Had it stayed open, its wait on
    // the empty script would have thrown Hangup instead.
    EXPECT_TRUE(term.scriptDone());
  }
}

TEST_F(FileListTest, ResizesAndZooms) {
  send(Enter).send(F5);
  check([&] {
    EXPECT_EQ(ch(1, 1), 218) << "zoomed to the whole screen";
    EXPECT_EQ(ch(80, 25), 217);
    EXPECT_EQ(text(2, 2, 3), "..");
  });
  // The first F5 undoes the zoom. Alt-F5 then lets the arrows move the lower right corner, from
  // (71, 20) by two columns and one row to (69, 19), and Enter ends it. The old corner shows the
  // desktop's character 176 again.
  send(F5).send("\x1b[15;3~").send(Left).send(Left).send(Up).send(Enter);  // Alt-F5
  check([&] {
    EXPECT_EQ(ch(69, 19), 217) << "two narrower, one lower";
    EXPECT_EQ(ch(71, 20), 176);
  });
  // Dragging the corner to (12, 6) would leave a window of 3 x 2. The size stops at 10 x 5, and
  // from the fixed corner (10, 5) that puts the lower right one at (19, 9).
  send(Press(69, 19)).send(Drag(12, 6)).send(Release(12, 6));
  check([&] { EXPECT_EQ(ch(19, 9), 217) << "not below 10 x 5"; });
  send(Esc);
  annoy::AnnoyingFileList(ctx);
}

TEST_F(FileListTest, AFolderShowsWhateverItsPermissionsAndACutNameIsMarked) {
  mkdir((root_ + "/shared").c_str(), 0555);  // no one may write to it
  Touch(root_ + "/a-rather-long-file-name.txt", 10, 0);
  send(Enter);
  check([&] {
    std::vector<std::string> names = shown();
    std::vector<std::string> dirs(names.begin() + 1, names.begin() + 4);
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(dirs, (std::vector<std::string>{"empty", "shared", "sub"}));
    // The 14 characters of "a-rather-long-" and the mark fill the 15 columns.
    EXPECT_NE(find(names, "a-rather-long-»"), -1) << "15 columns, the last a mark";
  });
  std::string details;
  // Ten entries need nine steps at most. The extra ones do no harm, since details is replaced only
  // by a line that names this file.
  for (int i = 0; i < 11; ++i) {
    send(Down);
    check([&] {
      std::string d = text(kDetailsRow, 11, 70);
      if (d.find("a-rather") != std::string::npos) details = d;
    });
  }
  send(Esc);
  annoy::AnnoyingFileList(ctx);
  EXPECT_NE(details.find("a-rather-long-file-name.txt"), std::string::npos)
      << "the details line shows the whole name: " << details;
  chmod((root_ + "/shared").c_str(), 0755);
}

// A 40-character name and a 13-digit size cannot both fit whole in 60 columns. The line keeps its
// exact width and the size, date, time and attributes stay complete, so it is the name that gives
// way.
TEST(DirectoryList, DetailsLineFitsAndNamesBecomePcText) {
  tui::DirectoryList::Entry e;
  e.e = {"x", platform::kArchive, 0, 0, 1234567890123ull};
  platform::DosDateTime(2026, 12, 22, 0, 7, 0, e.e.date, e.e.time);
  e.shown = std::string(40, 'n');
  std::string d = tui::DirectoryList::Details(e, 60);
  EXPECT_EQ(d.size(), 60u);
  // The hour after midnight is written 0:07a, not 12:07a, although the hour after noon is written
  // 12.
  EXPECT_NE(d.find("1234567890123 Dec 22,2026  0:07a    A"), std::string::npos) << d;
  // The two UTF-8 bytes of the accented e become the one PC character 0x82. ESC, and the
  // three-byte snowman that has no PC character, become one question mark each.
  EXPECT_EQ(tui::ToPcName("caf\xc3\xa9\x1b[2J\xe2\x98\x83"), "caf\x82?[2J?");
}

// The arguments after the name say whether it is a directory, a regular file and writable. The
// results are sums of the DOS bits: 33 is archive 32 plus read-only 1, 18 is directory 16 plus
// hidden 2, and 6 is hidden 2 plus system 4 for something neither folder nor file. A leading dot
// hides a name, except in "..".
TEST(DirectoryList, AttributesFromTheKindOfFile) {
  using platform::DosAttributes;
  EXPECT_EQ(DosAttributes("dir", true, false, true), 16);
  EXPECT_EQ(DosAttributes(".dir", true, false, true), 18);
  EXPECT_EQ(DosAttributes("..", true, false, true), 16);
  EXPECT_EQ(DosAttributes("..", true, false, false), 16) << "a folder is never read-only";
  EXPECT_EQ(DosAttributes("f", false, true, true), 32);
  EXPECT_EQ(DosAttributes("f", false, true, false), 33);
  EXPECT_EQ(DosAttributes(".f", false, false, true), 6);
}

class MemoryFilesTest : public Harness {
 protected:
  void SetUp() override {
    prepare();
    files.dirs["/"] = {{"bin", platform::kDirectory, 0, 0, 0}, {"a", platform::kArchive, 0, 0, 1}};
    files.dirs["/bin"] = {};
    // The folder exists and can be entered, but listing it fails.
    files.unreadable.insert("/bin");
    files.cwd = "/";
  }
};

TEST_F(MemoryFilesTest, ADirectoryThatCanBeEnteredButNotReadShowsNoFiles) {
  send(Enter);
  check([&] {
    EXPECT_EQ(text(6, 11, 13), "bin") << "no .. at the root";
    EXPECT_NE(text(5, 1, 80).find("/*.*"), std::string::npos);
  });
  // Directories come first, so "bin" is highlighted and Enter steps into it, although "a" is a
  // file in the same folder.
  send(Enter);
  check([&] {
    EXPECT_EQ(text(6, 11, 18), "No Files");
    EXPECT_NE(text(5, 1, 80).find("/bin/*.*"), std::string::npos);
  });
  send(Esc);
  annoy::AnnoyingFileList(ctx);
  // The list was closed inside /bin, so this shows that the way back does not depend on the folder
  // being readable.
  EXPECT_EQ(files.cwd, "/");
}

// Read-only, hidden and system files are listed only when the attribute mask names them; a
// plain file always.
TEST_F(MemoryFilesTest, TheAttributeMaskLetsThroughOnlyWhatItNames) {
  files.dirs["/"] = {{"ro", platform::kReadOnly | platform::kArchive, 0, 0, 1},
                     {"hid", platform::kHidden, 0, 0, 1},
                     {"sys", platform::kSystem, 0, 0, 1},
                     {"plain", platform::kArchive, 0, 0, 1}};
  struct Case {
    uint8_t mask;
    std::vector<std::string> names;
  };
  // Sharing a bit with the mask is not enough: "ro" has the archive bit too, yet the archive mask
  // alone leaves it out. "plain" is listed even under masks without the archive bit.
  const Case cases[] = {
      {platform::kArchive, {"plain"}},
      {platform::kArchive | platform::kReadOnly, {"ro", "plain"}},
      {platform::kHidden, {"hid", "plain"}},
      {platform::kSystem | platform::kReadOnly, {"ro", "sys", "plain"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mask));
    tui::DirectoryList list(console, files, tui::DefaultLook());
    // Reading fills the entries by itself, so the list need not be run and no keys are scripted.
    list.read("*.*", c.mask);
    std::vector<std::string> names;
    for (const tui::DirectoryList::Entry& e : list.entries()) names.push_back(e.e.name);
    EXPECT_EQ(names, c.names);
  }
}

// The title is the folder and the mask, joined as the host writes its folders.
TEST_F(MemoryFilesTest, TheTitleJoinsTheFolderAndTheMaskAsTheHostDoes) {
  // A folder that already ends in its separator, such as "/" or "Z:\", gets no second one.
  // Otherwise the separator added is the kind the folder itself uses.
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/*.*"}, {"/work", "/work/*.*"}, {"Z:\\", "Z:\\*.*"}, {"C:\\WORK", "C:\\WORK\\*.*"}};
  for (const auto& [folder, title] : cases) {
    files.cwd = folder;
    tui::DirectoryList list(console, files, tui::DefaultLook());
    list.read("*.*", platform::kAnyEntry);
    EXPECT_EQ(list.window().title(), title);
  }
}

// Run through what it extends, the list still goes back to the folder it began in, and says
// how it was closed.
TEST_F(MemoryFilesTest, RunAsAPickListItStillGoesBack) {
  tui::DirectoryList list(console, files, tui::DefaultLook());
  list.window().set({.x1 = 10, .y1 = 5, .x2 = 71, .y2 = 20});
  list.read("*.*", platform::kDirectory);
  // Called through the base type, run() must still reach the directory list's own handling, or the
  // starting folder would not be restored.
  tui::PickList& pick = list;
  // There is no announcement here, so Enter already acts on the list and steps into /bin. Without
  // that step the folder check below would hold even if nothing were restored.
  send(Enter).send(F10);
  EXPECT_EQ(pick.run(), tui::PickEnd::Finished);
  EXPECT_EQ(files.cwd, "/");
}

}  // namespace

// The DOS shell with an injected interpreter: a real one that writes and exits, one that is
// missing and one that may not be run.
#include "app/dos_shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "app/main_menu.h"
#include "harness.h"
#include "ui/pad_centre.h"

using namespace keys;

namespace {

// Gives the tests a real child process beside the harness's double. Tests that pass real to
// ShellToDos start actual programs, while the menu test goes through ctx and so uses the double.
class DosShellTest : public Harness {
 protected:
  void SetUp() override {
    prepare();
    // The process number keeps test programs running at the same time out of each other's files,
    // and TearDown removes whatever begins with this prefix.
    base_ = "/tmp/warbalon-shell-" + std::to_string(getpid());
  }
  void TearDown() override { (void)!system(("rm -f " + base_ + "*").c_str()); }
  // Copies all 2000 cells, row by row, so that characters and attributes can be compared before
  // and after a shell.
  std::vector<screen::Cell> cells() {
    std::vector<screen::Cell> v;
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) v.push_back(screen().at(c, r));
    return v;
  }
  std::string base_;
  platform::PosixChildProcess real;
};

TEST_F(DosShellTest, AScriptThatWritesAndExitsLeavesTheScreenAsItWas) {
  std::string script = base_ + ".sh", out = base_ + ".out";
  // The stream is closed at the end of this statement, so the script is complete and no longer
  // open for writing when it is started.
  std::ofstream(script) << "#!/bin/sh\necho ran in \"$(pwd)\" > " << out << "\n";
  chmod(script.c_str(), 0755);
  screen().write(10, 10, "something on the screen", 0x1E);
  std::vector<screen::Cell> before = cells();
  // Drops what start-up wrote, so that the output examined below comes from the shell call.
  term.takeOutput();
  app::ShellToDos(ctx, real, script);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  char cwd[4096];
  EXPECT_EQ(line, std::string("ran in ") + getcwd(cwd, sizeof cwd)) << "in the current directory";
  EXPECT_TRUE(cells() == before) << "the screen before and after, cell for cell";
  std::string written = term.takeOutput();
  EXPECT_NE(written.find("\x1b[H\x1b[2JDOS Shell:  Type EXIT to return to Warbalon\r\n\r\n"),
            std::string::npos)
      << "the reminder and an empty line on a cleared screen";
  EXPECT_NE(written.find("\x1b[0m\x1b[H\x1b[2JDOS Shell"), std::string::npos)
      << "in the terminal's own colours: " << testing::PrintToString(written.substr(0, 80));
  // One entry is from the start in prepare(), the other from taking the terminal back after the
  // child.
  EXPECT_EQ(term.enterCount(), 2) << "the terminal handed over and taken back";
  // An unchanged screen normally writes nothing. The child has written over the terminal, though,
  // so the next frame has to paint everything.
  console.render();
  EXPECT_NE(term.takeOutput().find("\x1b[2J"), std::string::npos) << "repainted whole afterwards";
}

struct Failure {
  const char* name;
  int code;
  bool hint;
};

TEST_F(DosShellTest, AFailedStartShowsTheDosErrorBox) {
  std::string noExec = base_ + ".noexec";
  std::ofstream(noExec) << "not a program\n";
  // Without execute permission the start fails with EACCES, which becomes DOS error 5. The missing
  // path gives ENOENT and error 2.
  chmod(noExec.c_str(), 0644);
  struct Case {
    std::string path;
    int code;
  };
  const Case cases[] = {{"/nonexistent/command.com", 2}, {noExec, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<screen::Cell> before = cells();
    // Queued before the call because ShellToDos does not return until the Enter below has closed
    // the box.
    check([&] {
      int lines = c.code == 2 ? 7 : 5;
      // Centres a box four rows taller than its text. Seven lines give (25 - 11) / 2 = 7, with the
      // error number on row 11 and the hint on rows 12 and 13. Five lines give 8, with the number
      // on row 12 and row 13 blank.
      int y1 = (25 - (lines + 4)) / 2;
      EXPECT_EQ(text(y1, 34, 44), " DOS Error ");
      EXPECT_EQ(text(y1 + 2, 20, 59), ui::PadCentre("DOS Reported an Error.", 40));
      EXPECT_EQ(text(y1 + 4, 20, 59), ui::PadCentre("Error #" + std::to_string(c.code), 40));
      if (c.code == 2) {
        EXPECT_EQ(text(y1 + 5, 20, 59), ui::PadCentre("COMMAND.COM must be present", 40));
        EXPECT_EQ(text(y1 + 6, 20, 59), ui::PadCentre("in the ROOT Directory.", 40));
      } else {
        EXPECT_EQ(text(y1 + 5, 20, 59), std::string(40, ' '));
      }
      EXPECT_EQ(text(1, 1, 43), "DOS Shell:  Type EXIT to return to Warbalon")
          << "over the shell screen, which holds only the reminder";
      EXPECT_EQ(ch(1, 25), ' ');
    });
    send(Enter);
    app::ShellToDos(ctx, real, c.path);
    EXPECT_TRUE(cells() == before);
  }
}

TEST_F(DosShellTest, FromTheMenuWithTheUsersShell) {
  ctx.settings.annoyOn = 0;
  // The double reports this failure without starting anything, and records the path it was asked
  // to run.
  child.code = 8;
  child.shell = "/usr/bin/fish";
  send(End).send(Up).send(Enter);
  // Without the COMMAND.COM hint the box starts on row 8, so its error number is on row 12.
  check([&] { EXPECT_NE(text(12, 1, 80).find("Error #8"), std::string::npos); });
  // The first Enter closes the error box. Down then moves from the shell's entry to the last one,
  // which ends the menu.
  send(Enter).send(Down).send(Enter);
  app::RunMainMenu(ctx);
  EXPECT_EQ(child.ran, "/usr/bin/fish");
}

TEST(DosShell, TheShellTheUserChose) {
  std::string login = platform::UserShell(nullptr);
  EXPECT_EQ(login[0], '/');
  EXPECT_EQ(platform::UserShell("/usr/bin/zsh"), "/usr/bin/zsh");
  EXPECT_EQ(platform::UserShell("/no/such/shell"), "/no/such/shell") << "its start fails later";
  // Only an absolute path is accepted as the user's choice; these fall back to the same shell as
  // no choice at all. An absolute path is kept even if nothing is there.
  for (const char* relative : {"", "zsh", "./bash"})
    EXPECT_EQ(platform::UserShell(relative), login);
}

TEST(DosErrors, FromErrno) {
  EXPECT_EQ(platform::DosErrorFor(ENOENT), 2);
  EXPECT_EQ(platform::DosErrorFor(EACCES), 5);
  EXPECT_EQ(platform::DosErrorFor(ENOMEM), 8);
  EXPECT_EQ(platform::DosErrorFor(ENOEXEC), 11);
  // No particular number is required for EIO, only that it is not zero.
  EXPECT_NE(platform::DosErrorFor(EIO), 0);
}

}  // namespace

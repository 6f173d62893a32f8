// The installed program: `cmake --install` into a folder of its own, then started from an
// unrelated folder, as a user would start it from the PATH; and its manual pages.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "menu_driver.h"
#include "pty_screen.h"

namespace {

// Runs a shell command; its standard output, and its exit code in code.
std::string Shell(const std::string& command, int& code) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

class Installed : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/warbalon-install-XXXXXX";
    root_ = mkdtemp(tmpl);
    int code;
    std::string cmd =
        "DESTDIR='" + root_ + "' cmake --install '" WARBALON_BUILD_DIR "' --prefix /usr 2>&1";
    log_ = Shell(cmd, code);
    installed_ = code == 0;
  }
  static void TearDownTestSuite() { (void)!system(("rm -rf '" + root_ + "'").c_str()); }
  void SetUp() override { ASSERT_TRUE(installed_) << log_; }
  static std::string path(const std::string& p) { return root_ + "/usr/" + p; }

  static std::string root_, log_;
  static bool installed_;
};
std::string Installed::root_, Installed::log_;
bool Installed::installed_ = false;

TEST_F(Installed, EveryFileInItsPlace) {
  for (const char* f : {"bin/warbalon", "bin/warbalon-helpc", "share/warbalon/Warbalon.HLP",
                        "share/warbalon/warbalon-help.txt", "share/man/man6/warbalon.6.gz",
                        "share/man/man1/warbalon-helpc.1.gz", "share/applications/warbalon.desktop",
                        "share/doc/warbalon/README", "share/doc/warbalon/copyright",
                        "share/doc/warbalon/changelog.gz", "share/lintian/overrides/warbalon"})
    EXPECT_EQ(access(path(f).c_str(), F_OK), 0) << f;
  EXPECT_EQ(access(path("bin/warbalon").c_str(), X_OK), 0);
  std::ifstream desktop(path("share/applications/warbalon.desktop"));
  std::string d((std::istreambuf_iterator<char>(desktop)), std::istreambuf_iterator<char>());
  EXPECT_NE(d.find("Terminal=true"), std::string::npos);
  EXPECT_NE(d.find("Categories=Game;"), std::string::npos);
  // The README installed is for users: running, keys, help topics, sound; no build notes.
  std::ifstream readme(path("share/doc/warbalon/README"));
  std::string r((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
  for (const char* part : {"## Running", "## Keys", "## Help topics of your own", "## Sound"})
    EXPECT_NE(r.find(part), std::string::npos) << part;
  for (const char* part : {"scripts/", "## Architecture", "cmake"})
    EXPECT_EQ(r.find(part), std::string::npos) << part;
}

TEST_F(Installed, FromAnUnrelatedFolderF1FindsTheInstalledHelp) {
  PtyScreen s;
  s.start(path("bin/warbalon"), {}, "/");
  ASSERT_TRUE(ToMenu(s));
  s.send("\x1bOP");  // F1
  ASSERT_TRUE(s.waitForText(3, "HELP FROM THE DEUS EX MACHINA")) << "the Whoops box instead?";
  s.send("\r\r");  // Display the first topic
  ASSERT_TRUE(s.waitForText(10, "Welcome"));
  EXPECT_NE(s.row(11).find("Warbalon is the Bird and Butterfly"), std::string::npos);
}

TEST_F(Installed, HelpAndVersionWithoutATerminal) {
  int code = -1;
  std::string version = Shell("'" + path("bin/warbalon") + "' --version </dev/null 2>&1", code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(version, "warbalon 2.10\n");
  std::string help = Shell("'" + path("bin/warbalon") + "' --help </dev/null 2>&1", code);
  EXPECT_EQ(code, 0);
  for (const std::string& part :
       {std::string("Usage: warbalon"), std::string("80 x 25"), std::string("man warbalon"),
        path("bin"), path("bin/../share/warbalon")})
    EXPECT_NE(help.find(part), std::string::npos) << part << " in:\n" << help;
  EXPECT_EQ(help.find('\x1b'), std::string::npos);
}

// An answer that cannot be written is no success: a full disk, a closed output.
TEST_F(Installed, HelpAndVersionReportAFailedWrite) {
  for (const char* args : {"--version >/dev/full", "--help >/dev/full", "--version >&-"}) {
    int code = -1;
    std::string said = Shell("'" + path("bin/warbalon") + "' 2>&1 " + args, code);
    EXPECT_NE(code, 0) << args;
    EXPECT_NE(said.find("could not write to standard output"), std::string::npos)
        << args << ": " << said;
  }
}

// Where /proc is missing the program cannot tell its own folder: --help says only the current
// folder is searched (it needs a mount namespace of its own, where one can be had).
TEST_F(Installed, HelpWithoutProcSaysWhereItLooks) {
  if (WARBALON_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime needs /proc";
  int code = -1;
  std::string help = Shell("unshare -rm sh -c 'mount -t tmpfs none /proc && \"" +
                               path("bin/warbalon") + "\" --help' 2>&1",
                           code);
  if (code != 0 && help.find("Usage: warbalon") == std::string::npos)
    GTEST_SKIP() << "no mount namespace here: " << help;
  EXPECT_EQ(code, 0);
  EXPECT_NE(help.find("looked for in the current folder."), std::string::npos) << help;
  EXPECT_EQ(help.find("then in:"), std::string::npos) << help;
}

TEST_F(Installed, TheManualPagesRenderWithoutWarnings) {
  for (const char* page : {"share/man/man6/warbalon.6.gz", "share/man/man1/warbalon-helpc.1.gz"}) {
    int code = -1;
    std::string out =
        Shell("MANWIDTH=80 man --warnings -l '" + path(page) + "' 2>&1 >/dev/null", code);
    EXPECT_EQ(code, 0) << page;
    EXPECT_EQ(out, "") << page << " warns:\n" << out;
    std::string text = Shell("MANWIDTH=80 man -l '" + path(page) + "' 2>/dev/null", code);
    EXPECT_NE(text.find("NAME"), std::string::npos) << page;
  }
}

}  // namespace

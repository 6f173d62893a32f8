// How long the directory list takes to read a directory of 10,000 entries, and to page
// through it. Prints figures; asserts nothing.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fake_terminal.h"
#include "platform/files.h"
#include "tui/directory_list.h"

// Times listing and paging over five rounds in a scratch directory, which is removed at the end;
// the exit code is 1 when entering or removing that directory fails.
int main() {
  // mkdtemp overwrites the X's in place, so this has to be a writable array.
  char tmpl[] = "/tmp/warbalon-dirbench-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  for (int i = 0; i < 10000; ++i)
    close(open((dir + "/file_" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644));
  // The mask given to read() names no folder, so the process has to stand in the scratch
  // directory.
  if (chdir(dir.c_str()) != 0) return 1;

  platform::FakeClock clock;
  platform::FakeTerminal term(clock);
  screen::Console console(term, clock);
  console.start();
  platform::PosixFiles files;
  double best = 1e9, paging = 0;
  for (int round = 0; round < 5; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    tui::Look look;
    tui::DirectoryList list(console, files, look);
    list.window().setCorners(10, 5, 71, 20);
    list.read("*.*", 63);
    auto t1 = std::chrono::steady_clock::now();
    // All 200 page-downs and the closing Esc are queued before run() starts, so it never waits for
    // a user.
    for (int i = 0; i < 200; ++i) term.bytes("\x1b[6~", 0);
    term.bytes("\x1b", 0);
    list.run();
    auto t2 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    // Overwritten each round, so the last round's time is printed, while the read keeps its best.
    paging = std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  std::printf("| read a directory of 10,000 entries (best of 5) | %.1f ms | < 100 ms |\n", best);
  std::printf("| 200 page-downs through it, drawn | %.1f ms | |\n", paging);
  std::string cmd = "rm -rf '" + dir + "'";
  return std::system(cmd.c_str()) == 0 ? 0 : 1;
}

// The built program in a pseudo-terminal, its output fed to a real terminal emulator.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "screen_picture.h"

struct VTerm;
struct VTermScreen;

// The programs under test see this time of day, frozen (libfaketime; their timers run on the
// monotonic clock, which stays real): the random draws seeded from it, and so the annoyances a
// test meets and the tones of a run, are the same on every run. At 08:01:06 the first eight
// menu choices meet no annoyance, and the AnnoyWare box would pick the Walrus.
inline constexpr char kFixedTimeOfDay[] = "2026-12-24 08:01:06";
inline constexpr int64_t kFixedUnixTime = 1798099266;
// Debian's libfaketime, the build for programs with threads.
inline constexpr char kFakeTimeLibrary[] =
    "/usr/lib/" WARBALON_MULTIARCH "/faketime/libfaketimeMT.so.1";

struct ScreenCell {
  char32_t ch = 0;
  int fg = -1;  // xterm colour index, -1 for the default colour
  int bg = -1;
  bool blink = false;
};

class PtyScreen {
 public:
  PtyScreen(int cols = 80, int rows = 25);
  ~PtyScreen();

  // Starts the program with these environment settings on top of a minimal environment.
  // With detach, the terminal is not the program's controlling terminal, so that closing it
  // sends no SIGHUP and only reads tell.
  void start(const std::string& binary, const std::vector<std::string>& env,
             const std::string& dir = ".", bool detach = false);
  void send(const std::string& bytes);
  // The emulator's answers to the program's questions (device attributes, cursor position,
  // modes), sent back unless the terminal is one that answers nothing.
  void answer(const std::string& bytes);
  // Bytes for the emulator alone, as if an earlier program had sent them (modes the user had).
  void preset(const std::string& bytes);
  // Reads output until the predicate holds or the time is up, then what follows at once. A
  // failure shows the screen as it reads.
  ::testing::AssertionResult waitFor(const std::function<bool()>& done, int timeoutMs = 5000);
  // A failure shows that row, then the screen.
  ::testing::AssertionResult waitForText(int row, const std::string& text, int timeoutMs = 5000);
  // Reads whatever comes for a while.
  void settle(int ms = 150);
  // Waits for the process to end: its exit code, or 128 + the signal that ended it; -1 when
  // it is still running after the time.
  // Without read, the terminal's output is left unread meanwhile (a terminal that stopped).
  int waitExit(int timeoutMs = 5000, bool read = true);
  void signal(int sig);
  // A new terminal size: the emulator and the pseudo-terminal both (SIGWINCH follows).
  void resize(int cols, int rows);
  // Closes the terminal's other side, as a closed terminal window does.
  void hangup();

  std::string row(int row) const;  // 1-based, UTF-8
  ScreenCell cell(int col, int row) const;
  // Where the emulator's cursor stands (1-based), shown or not.
  std::pair<int, int> cursor() const;
  // Every row, numbered, between bars: what a failure shows.
  std::string screenText() const;
  // The first 80 x 25 cells as the PC screen that drew them, from the 256-colour palette.
  pictures::Picture picture() const;
  const std::string& output() const { return output_; }
  termios modes() const;
  // Sets the terminal's modes from this side, as a shell does while the program is stopped.
  void setModes(const termios& t);
  pid_t pid() const { return pid_; }
  // The process is stopped (job control), as /proc tells.
  bool stopped() const;
  // Whether the program holds this file open.
  bool holds(const std::string& path) const;
  // The program's own children.
  std::vector<pid_t> children() const;
  // How many times the output so far holds the bytes.
  size_t count(const std::string& bytes, size_t from = 0) const;

  // The program's arguments. Set before start.
  std::vector<std::string> arguments;
  // The emulator erases to its own default background instead of the current colour, as GNU
  // screen does by default. Set before start.
  bool noBce = false;
  // The emulator answers the program's questions.
  bool answers = true;
  // The program sees kFixedTimeOfDay (or what FAKETIME in the start's settings says); off, or
  // for a run into the capture sound device, the real time of day. Set before start.
  bool fixedTimeOfDay = true;
  bool cursorVisible = true;
  bool altScreen = false;
  int mouseMode = 0;
  int titleChanges = 0;                 // the window or icon title was set
  std::vector<std::string> scrollback;  // lines scrolled off the normal screen, oldest first

 private:
  bool pump(int timeoutMs);
  void feed(const char* data, size_t len);

  int cols_, rows_;
  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  VTerm* vt_;
  VTermScreen* screen_;
  std::string output_;
  std::string held_;  // the start of a sequence split across reads (noBce)
};

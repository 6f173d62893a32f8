// The real program logic against the terminal and clock doubles.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fake_child_process.h"
#include "fake_clock.h"
#include "fake_files.h"
#include "fake_speaker.h"
#include "fake_terminal.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/speaker.h"
#include "screen/console.h"
#include "ui/context.h"

namespace keys {
inline const std::string Up = "\x1b[A", Down = "\x1b[B", Right = "\x1b[C", Left = "\x1b[D";
inline const std::string Home = "\x1b[1~", End = "\x1b[4~", PgUp = "\x1b[5~", PgDn = "\x1b[6~";
inline const std::string CtrlPgUp = "\x1b[5;5~", CtrlPgDn = "\x1b[6;5~";
inline const std::string F1 = "\x1bOP", F5 = "\x1b[15~", F10 = "\x1b[21~", CtrlF5 = "\x1b[15;5~";
inline const std::string Esc = "\x1b", Enter = "\r", Space = " ", Tab = "\t";
inline const std::string ShiftTab = "\x1b[Z", AltT = "\x1bt", AltU = "\x1bu";
inline const std::string Ins = "\x1b[2~", Del = "\x1b[3~", Backspace = "\x7f";
// SGR mouse reports of the left button, at screen cells of an 80 x 25 terminal.
std::string Press(int col, int row);
std::string Release(int col, int row);
std::string Drag(int col, int row);
inline std::string Click(int col, int row) { return Press(col, row) + Release(col, row); }
// A notch of the mouse wheel over a cell.
inline std::string WheelUp(int col, int row) {
  return "\x1b[<64;" + std::to_string(col) + ";" + std::to_string(row) + "M";
}
inline std::string WheelDown(int col, int row) {
  return "\x1b[<65;" + std::to_string(col) + ";" + std::to_string(row) + "M";
}
}  // namespace keys

// One help-file record, as the help compiler writes it.
std::string HelpRecord(const std::string& title, const std::vector<std::string>& lines);

// A text repeated n times, for rows of frame lines: Rep("─", 22).
inline std::string Rep(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A folder of its own on the disk, made current while it lives, for what only the real files
// can show (permissions, FIFOs, times, names matched without regard to case); removed with all
// it holds afterwards.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_, home_;
};

// The program's files: folders in memory (files), or with RealFiles the disk's, from a
// ScratchFolder the test makes.
struct RealFiles {};

class Harness : public ::testing::Test {
 public:
  Harness() { files.dirs["/"]; }
  explicit Harness(RealFiles) : realFiles_(true) {}

  platform::FakeClock clock;
  platform::FakeTerminal term{clock};
  platform::FakeSpeaker speaker;
  screen::Console console{term, clock, &speaker};
  // An empty root folder unless a test fills it.
  platform::FakeFiles files;
  platform::FakeChildProcess child;

 private:
  bool realFiles_ = false;
  platform::HostFiles diskFiles_;

 public:
  ui::Context ctx{console, realFiles_ ? static_cast<platform::Files&>(diskFiles_) : files, child};

  screen::TextScreen& screen() { return console.screen(); }
  uint8_t ch(int col, int row) { return screen().at(col, row).ch; }
  uint8_t attr(int col, int row) { return screen().at(col, row).attr; }
  // A run of a row as it reads: UTF-8, each cell's PC character as it is shown.
  std::string text(int row, int col1, int col2);
  // The same run's attributes, two hex digits a cell, blank between ("1F 1F 70").
  std::string attrRow(int row, int col1, int col2);
  // Every cell of a run of columns has this attribute.
  bool attrs(int row, int col1, int col2, uint8_t a);

  // Script helpers.
  Harness& send(const std::string& bytes) {
    term.bytes(bytes);
    return *this;
  }
  Harness& check(std::function<void()> f) {
    term.then(std::move(f));
    return *this;
  }

  // Sets a time of day at which ShowAnnoyWare picks annoyance n.
  void pickAnnoyance(int n);

  // Starts the console and lays out the desktop as the program does at start-up.
  void prepare();
  // The whole program; returns its exit code, or -1 when the script ran out first.
  int runProgram();
};

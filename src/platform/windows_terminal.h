// The Windows console as the terminal: the PC screen as the console's own cells, in a screen
// buffer of the program's own, so that the user's buffer (its text, cursor, colours, modes,
// code pages and title) is left exactly as it was; keys and mouse from its input records.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/terminal.h"
#include "platform/windows_input.h"

namespace platform {

class WindowsConsoleTerminal : public Terminal, public CellDisplay, public LineConsole {
 public:
  // glyphs: the Unicode character that shows each PC character; title: the window's while
  // the program has it.
  WindowsConsoleTerminal(const wchar_t (&glyphs)[256], std::wstring title);
  ~WindowsConsoleTerminal() override;

  // Why the program cannot run here (no console for input), or nullptr when it can.
  static const char* unusable();

  // Throws std::system_error, with the console as it was, when it cannot be taken.
  void enter() override;
  void leave() override;
  void suspend() override;
  void resume() override;
  TerminalTraits traits() const override { return {ColourMode::TrueColour, true, true, true}; }
  TermSize size() override;
  WaitResult wait(bool wantInput, int64_t timeoutUs) override;
  ssize_t read(char* buf, size_t len) override;
  void write(std::string_view) override {}
  CellDisplay* cellDisplay() override { return active() ? this : nullptr; }
  LineConsole* lineConsole() override { return active() ? nullptr : this; }

  void show(const uint8_t* cells, int cols, int rows, int cursorCol, int cursorRow,
            bool visible) override;
  void showNotice(std::string_view text) override;

  void colour(uint8_t attr) override;
  void defaultColour() override;
  void clear() override;
  void scrollAway() override;
  void line(std::string_view utf8) override;
  void finish() override;

  // The console's state as enter() found it, put back: for the control handler, which runs on
  // a thread of its own when the window is closed.
  void restoreUserConsole();

 private:
  bool active() const { return entered_ && !suspended_; }
  void takeConsole();
  // Reads every record there is without waiting; false when the console has gone.
  bool drainInput();
  bool sizeChanged();
  void fitBuffer();

  wchar_t glyphs_[256];
  HANDLE in_ = INVALID_HANDLE_VALUE;
  HANDLE userOut_ = INVALID_HANDLE_VALUE;
  HANDLE screen_ = INVALID_HANDLE_VALUE;
  DWORD userInMode_ = 0, userOutMode_ = 0;
  UINT userInCp_ = 0, userOutCp_ = 0;
  WORD userAttr_ = 7;
  std::wstring userTitle_;
  std::wstring title_;
  HANDLE timer_ = nullptr;
  int left_ = 0, top_ = 0;
  TermSize lastSize_{0, 0};
  // A frame's cells, kept from one frame to the next.
  std::vector<CHAR_INFO> cells_;
  ConsoleInputTranslator translator_;
  std::string pending_;
  TermSize shown_{0, 0};
  bool resized_ = false;
  bool hungUp_ = false;
  bool entered_ = false;
  bool suspended_ = false;
  bool haveUser_ = false;
};

}  // namespace platform

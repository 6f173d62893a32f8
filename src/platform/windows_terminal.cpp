/*
 * Shows character cells in a console screen buffer of its own and gives the user's buffer back on
 * leave(), suspend(), destruction or a closing window. The first enter() records the user's modes,
 * code pages, title and text attribute; takeConsole() then puts screen_ in front, and
 * restoreUserConsole() undoes that. Console records pass through translator_ into pending_, which
 * wait() watches and read() empties. show() and showNotice() draw on screen_, while the line
 * methods write to userOut_, which the first enter() opens. The control handler comes in on
 * another thread through g_terminal, and g_restoring keeps two restorations from interleaving.
 */
#include "platform/windows_terminal.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/clock.h"
#include "platform/windows_host.h"

namespace platform {
namespace {

constexpr int kCols = 80, kRows = 25;
// Without a size event (some consoles send none), the size is looked at this often while idle.
constexpr DWORD kSizeCheckMs = 1000;
// Keys and the mouse, no line editing, no echo, no Ctrl-C processing, and no Quick Edit (which
// would take the mouse for selecting text).
constexpr DWORD kInputMode = ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS;

// The PC's sixteen colours, as the console's palette holds them (0x00BBGGRR).
constexpr COLORREF kPcPalette[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAAAA00, 0x0000AA, 0xAA00AA,
                                     0x0055AA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                     0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

// Set by the first enter() and cleared by the destructor; atomic because the control handler reads
// it on a thread of its own.
std::atomic<WindowsConsoleTerminal*> g_terminal{nullptr};
std::mutex g_restoring;

// Neither Ctrl-C nor Ctrl-Break stops the program: Ctrl-C is a key while the program has the
// console (a console that still signals it, as wine's does in a terminal, is ignored), and
// both are the child's while it runs. Closing the window, logging off and shutting down end
// the program with the user's console put back.
BOOL WINAPI OnControl(DWORD type) {
  if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) return TRUE;
  // Restoring has to come first: TerminateProcess ends the program without running destructors, so
  // nothing later would put the console back.
  if (WindowsConsoleTerminal* t = g_terminal) t->restoreUserConsole();
  TerminateProcess(GetCurrentProcess(), 0);
  return TRUE;
}

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(int(GetLastError()), std::system_category(), what);
}

// The window's edges are inclusive, hence the + 1: columns 0 to 79 give 80. When the buffer cannot
// be read the answer is 80 by 25, and left and top keep what they held.
TermSize WindowSize(HANDLE out, int* left = nullptr, int* top = nullptr) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(out, &info)) return {kCols, kRows};
  if (left) *left = info.srWindow.Left;
  if (top) *top = info.srWindow.Top;
  return {info.srWindow.Right - info.srWindow.Left + 1,
          info.srWindow.Bottom - info.srWindow.Top + 1};
}

}  // namespace

// GetConsoleMode fails on a handle that is not a console, so input or output redirected to a file
// or a pipe is caught here.
const char* WindowsConsoleTerminal::unusable() {
  DWORD mode;
  if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) ||
      !GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode))
    return "needs a console on standard input and output";
  return nullptr;
}

WindowsConsoleTerminal::WindowsConsoleTerminal(const wchar_t (&glyphs)[256], std::wstring title)
    : title_(std::move(title)) {
  std::copy(std::begin(glyphs), std::end(glyphs), glyphs_);
  timer_ = MakeWaitTimer();
  if (!timer_) Fail("cannot make a timer");
}

// leave() goes first because restoring needs userOut_ still open. haveUser_ tells whether enter()
// got far enough to leave a handler and a handle to undo.
WindowsConsoleTerminal::~WindowsConsoleTerminal() {
  leave();
  if (haveUser_) {
    SetConsoleCtrlHandler(OnControl, FALSE);
    g_terminal = nullptr;
    CloseHandle(userOut_);
  }
  CloseHandle(timer_);
}

void WindowsConsoleTerminal::enter() {
  if (entered_) return;
  if (!haveUser_) {
    in_ = GetStdHandle(STD_INPUT_HANDLE);
    // The buffer the user sees now, whatever standard output is.
    userOut_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (userOut_ == INVALID_HANDLE_VALUE) Fail("cannot open the console");
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleMode(in_, &userInMode_) || !GetConsoleMode(userOut_, &userOutMode_) ||
        !GetConsoleScreenBufferInfo(userOut_, &info)) {
      // haveUser_ is still false here, so the destructor would not close this handle.
      CloseHandle(userOut_);
      Fail("cannot read the console's modes");
    }
    userAttr_ = info.wAttributes;
    userInCp_ = GetConsoleCP();
    userOutCp_ = GetConsoleOutputCP();
    std::vector<wchar_t> title(32768);
    DWORD n = GetConsoleTitleW(title.data(), DWORD(title.size()));
    userTitle_.assign(title.data(), n);
    // Stays true until destruction, so a later enter() reuses the first saved state instead of
    // saving it again.
    haveUser_ = true;
    g_terminal = this;
    SetConsoleCtrlHandler(OnControl, TRUE);
  }
  screen_ =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (screen_ == INVALID_HANDLE_VALUE) Fail("cannot make a screen buffer");
  // The window keeps the size the user gave it; the buffer is made to fit it.
  TermSize window = WindowSize(userOut_);
  // Read, changed and written back, so that the fields not set here keep their values. cbSize must
  // be filled in before the call.
  CONSOLE_SCREEN_BUFFER_INFOEX ex{};
  ex.cbSize = sizeof ex;
  if (GetConsoleScreenBufferInfoEx(screen_, &ex)) {
    std::copy(std::begin(kPcPalette), std::end(kPcPalette), ex.ColorTable);
    ex.wAttributes = 7;
    ex.dwSize = {SHORT(window.cols), SHORT(window.rows)};
    ex.srWindow = {0, 0, SHORT(window.cols), SHORT(window.rows)};  // one past: the call's habit
    SetConsoleScreenBufferInfoEx(screen_, &ex);
  }
  CONSOLE_CURSOR_INFO cursor{25, FALSE};
  SetConsoleCursorInfo(screen_, &cursor);
  // Must be set before takeConsole(), whose call to size() measures screen_ only once entered_ is
  // true.
  entered_ = true;
  suspended_ = false;
  takeConsole();
}

// Shared by enter() and resume(); the window may have changed size while the user's buffer was in
// front, so the fit is made anew each time.
void WindowsConsoleTerminal::takeConsole() {
  fitBuffer();
  SetConsoleActiveScreenBuffer(screen_);
  SetConsoleMode(in_, kInputMode);
  SetConsoleTitleW(title_.c_str());
  // Taken now so that wait() does not report the switch itself as a resize.
  lastSize_ = size();
  // No window matches 0 by 0, so the next show() clears the margins again.
  shown_ = {0, 0};
}

// Closes nothing and changes no flags, so it can run again with the same result, as when leave()
// follows suspend(). The text attribute is not put back here; finish() and defaultColour() do
// that.
void WindowsConsoleTerminal::restoreUserConsole() {
  std::lock_guard<std::mutex> lock(g_restoring);
  if (!haveUser_) return;
  SetConsoleActiveScreenBuffer(userOut_);
  SetConsoleMode(in_, userInMode_);
  SetConsoleMode(userOut_, userOutMode_);
  SetConsoleCP(userInCp_);
  SetConsoleOutputCP(userOutCp_);
  SetConsoleTitleW(userTitle_.c_str());
}

void WindowsConsoleTerminal::leave() {
  if (!entered_) return;
  restoreUserConsole();
  CloseHandle(screen_);
  screen_ = INVALID_HANDLE_VALUE;
  entered_ = suspended_ = false;
}

// screen_ stays open for resume(). With active() now false, cellDisplay() gives null and
// lineConsole() gives this object.
void WindowsConsoleTerminal::suspend() {
  if (!active()) return;
  restoreUserConsole();
  suspended_ = true;
}

void WindowsConsoleTerminal::resume() {
  if (!entered_ || !suspended_) return;
  suspended_ = false;
  takeConsole();
}

// The buffer as large as the window, and the window at its top left: no scroll bars, and
// every cell of the window is one the program draws.
void WindowsConsoleTerminal::fitBuffer() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(screen_, &info)) return;
  SHORT w = SHORT(info.srWindow.Right - info.srWindow.Left + 1);
  SHORT h = SHORT(info.srWindow.Bottom - info.srWindow.Top + 1);
  // The window moves to the origin before the buffer is cut, since a buffer cannot be made smaller
  // than its window reaches. A window of 25 rows at row 5 of a 30-row buffer first moves to rows 0
  // to 24, then the buffer becomes 25 rows.
  if (info.srWindow.Left != 0 || info.srWindow.Top != 0) {
    SMALL_RECT at{0, 0, SHORT(w - 1), SHORT(h - 1)};
    SetConsoleWindowInfo(screen_, TRUE, &at);
  }
  if (info.dwSize.X != w || info.dwSize.Y != h) SetConsoleScreenBufferSize(screen_, {w, h});
  // Read back rather than taken as 0, so mouse cells are still counted from the real corner if a
  // call above failed.
  WindowSize(screen_, &left_, &top_);
}

TermSize WindowsConsoleTerminal::size() {
  return WindowSize(entered_ ? screen_ : GetStdHandle(STD_OUTPUT_HANDLE));
}

// Remembers the new size as it reports it, so one change is told once.
bool WindowsConsoleTerminal::sizeChanged() {
  TermSize now = size();
  if (now.cols == lastSize_.cols && now.rows == lastSize_.rows) return false;
  lastSize_ = now;
  return true;
}

bool WindowsConsoleTerminal::drainInput() {
  for (;;) {
    // ReadConsoleInputW blocks on an empty queue, so the count is asked before each read.
    DWORD count = 0;
    if (!GetNumberOfConsoleInputEvents(in_, &count)) return false;
    if (count == 0) return true;
    INPUT_RECORD records[128];
    DWORD got = 0;
    if (!ReadConsoleInputW(in_, records, std::min<DWORD>(count, 128), &got)) return false;
    for (DWORD i = 0; i < got; ++i)
      if (translator_.translate(records[i], pending_, left_, top_)) resized_ = true;
  }
}

WaitResult WindowsConsoleTerminal::wait(bool wantInput, int64_t timeoutUs) {
  if (wantInput && !pending_.empty()) return WaitResult::Input;
  int64_t deadline = timeoutUs < 0 ? -1 : MonotonicUs() + timeoutUs;
  bool timed = false;
  if (deadline >= 0) {
    LARGE_INTEGER due;
    // A negative due time is relative, in units of 100 ns: 5,000 us becomes -50,000.
    due.QuadPart = -std::max<int64_t>(timeoutUs, 0) * 10;
    timed = SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
  }
  for (;;) {
    if (hungUp_) return WaitResult::Hangup;
    // Clearing resized_ on either path makes a size event and the measured change seen together
    // one Resize.
    if (sizeChanged() || resized_) {
      resized_ = false;
      return WaitResult::Resize;
    }
    // Past the deadline, input that is already there still counts.
    bool late = deadline >= 0 && MonotonicUs() >= deadline;
    if (late && !wantInput) return WaitResult::Timeout;
    HANDLE handles[2];
    DWORD n = 0;
    if (wantInput) handles[n++] = in_;
    if (timed && !late) handles[n++] = timer_;
    DWORD ms = late ? 0 : kSizeCheckMs;
    // Without the timer the wait itself is cut to the deadline, rounded up so it does not wake
    // just short of it: 2,500 us left gives 3 ms.
    if (deadline >= 0 && !timed && !late)
      ms = DWORD(std::min<int64_t>(ms, (deadline - MonotonicUs()) / 1000 + 1));
    DWORD r = n ? WaitForMultipleObjects(n, handles, FALSE, ms) : (Sleep(ms), WAIT_TIMEOUT);
    if (r == WAIT_FAILED) {
      hungUp_ = true;
    } else if (wantInput && r == WAIT_OBJECT_0) {
      if (!drainInput()) hungUp_ = true;
      // Records such as a key's release add no bytes, so the loop goes round again unless
      // something is pending.
      if (!pending_.empty()) return WaitResult::Input;
    } else if (late) {
      return WaitResult::Timeout;
    }
  }
}

// Bytes already translated are handed out even after a hangup; only then does it return -1, or 0
// when there is simply nothing. What does not fit in len stays for the next call.
ssize_t WindowsConsoleTerminal::read(char* buf, size_t len) {
  if (pending_.empty() && !drainInput()) hungUp_ = true;
  if (pending_.empty()) return hungUp_ ? -1 : 0;
  size_t n = std::min(len, pending_.size());
  std::memcpy(buf, pending_.data(), n);
  pending_.erase(0, n);
  return ssize_t(n);
}

void WindowsConsoleTerminal::show(const uint8_t* cells, int cols, int rows, int cursorCol,
                                  int cursorRow, bool visible) {
  TermSize window = size();
  bool fresh = window.cols != shown_.cols || window.rows != shown_.rows;
  if (fresh) {
    fitBuffer();
    // The margins around the screen, black.
    DWORD written;
    FillConsoleOutputCharacterW(screen_, L' ', DWORD(window.cols * window.rows), {0, 0}, &written);
    FillConsoleOutputAttribute(screen_, 0, DWORD(window.cols * window.rows), {0, 0}, &written);
    shown_ = window;
  }
  // Centres the screen: 80 by 25 in a window of 100 by 30 starts at column 10, row 2. In a smaller
  // window it starts at 0 and the console clips the rest.
  int x = window.cols > cols ? (window.cols - cols) / 2 : 0;
  int y = window.rows > rows ? (window.rows - rows) / 2 : 0;
  std::vector<CHAR_INFO>& out = cells_;
  // Each cell is two bytes, the character and then its attribute.
  out.resize(size_t(cols * rows));
  for (size_t i = 0; i < out.size(); ++i) {
    out[i].Char.UnicodeChar = glyphs_[cells[2 * i]];
    out[i].Attributes = WORD(cells[2 * i + 1] & 0x7F);  // no blinking: bright backgrounds off
  }
  SMALL_RECT region{SHORT(x), SHORT(y), SHORT(x + cols - 1), SHORT(y + rows - 1)};
  WriteConsoleOutputW(screen_, out.data(), {SHORT(cols), SHORT(rows)}, {0, 0}, &region);
  // The cursor stays on the focus, hidden or not, for screen readers and magnifiers.
  if (cursorCol > 0 && cursorRow > 0)
    SetConsoleCursorPosition(screen_, {SHORT(x + cursorCol - 1), SHORT(y + cursorRow - 1)});
  CONSOLE_CURSOR_INFO cursor{25, visible ? TRUE : FALSE};
  SetConsoleCursorInfo(screen_, &cursor);
}

void WindowsConsoleTerminal::showNotice(std::string_view text) {
  TermSize window = size();
  DWORD written;
  FillConsoleOutputCharacterW(screen_, L' ', DWORD(window.cols * window.rows), {0, 0}, &written);
  FillConsoleOutputAttribute(screen_, 7, DWORD(window.cols * window.rows), {0, 0}, &written);
  // The notice has overwritten the screen, so the next show() must clear the margins too.
  shown_ = {0, 0};
  // Word-wrapped to the window, cut where its rows run out.
  std::wstring all = WideFromUtf8(text);
  SHORT row = 0;
  size_t i = 0;
  while (i < all.size() && row < window.rows) {
    size_t take = std::min(all.size() - i, size_t(window.cols));
    if (i + take < all.size()) {
      // The search includes the cell just past the row, so a word that ends exactly at the edge
      // stays whole. With 8 columns, "hello world" breaks at the blank at 5. A word longer than
      // the row has no blank after i and is cut at the width.
      size_t blank = all.rfind(L' ', i + take);
      if (blank != std::wstring::npos && blank > i) take = blank - i;
    }
    WriteConsoleOutputCharacterW(screen_, all.data() + i, DWORD(take), {0, row}, &written);
    i += take;
    while (i < all.size() && all[i] == L' ') ++i;
    ++row;
  }
  CONSOLE_CURSOR_INFO cursor{25, FALSE};
  SetConsoleCursorInfo(screen_, &cursor);
}

void WindowsConsoleTerminal::colour(uint8_t attr) {
  SetConsoleTextAttribute(userOut_, attr & 0x7F);
}

void WindowsConsoleTerminal::defaultColour() { SetConsoleTextAttribute(userOut_, userAttr_); }

// Clears only the visible window, leaving the scrollback. It fills row by row because a single
// fill would run on into buffer columns outside a narrower window.
void WindowsConsoleTerminal::clear() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(userOut_, &info)) return;
  SMALL_RECT w = info.srWindow;
  DWORD width = DWORD(w.Right - w.Left + 1), written;
  for (SHORT row = w.Top; row <= w.Bottom; ++row) {
    FillConsoleOutputCharacterW(userOut_, L' ', width, {w.Left, row}, &written);
    FillConsoleOutputAttribute(userOut_, info.wAttributes, width, {w.Left, row}, &written);
  }
  SetConsoleCursorPosition(userOut_, {w.Left, w.Top});
}

void WindowsConsoleTerminal::scrollAway() {
  TermSize window = WindowSize(userOut_);
  // One feed for each window row: in 25 rows with the cursor on the tenth, 15 feeds reach the
  // bottom and 10 scroll, taking everything through the cursor's row off the top.
  std::wstring feeds = L"\r" + std::wstring(size_t(window.rows), L'\n');
  DWORD written;
  WriteConsoleW(userOut_, feeds.data(), DWORD(feeds.size()), &written, nullptr);
}

// Written as UTF-16, so the user's output code page has no part in it.
void WindowsConsoleTerminal::line(std::string_view utf8) {
  std::wstring text = WideFromUtf8(utf8) + L"\r\n";
  DWORD written;
  WriteConsoleW(userOut_, text.data(), DWORD(text.size()), &written, nullptr);
}

void WindowsConsoleTerminal::finish() { SetConsoleTextAttribute(userOut_, userAttr_); }

}  // namespace platform

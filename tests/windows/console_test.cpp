// The Windows layer on wine's console: input records fed with WriteConsoleInputW come out as
// the program's keys and mouse events, the cells it shows are read back with
// ReadConsoleOutputW, and the user's console is as it was after every hand-back. Run in a
// pseudo-terminal, where wine gives a console program its console.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/files.h"
#include "platform/windows_input.h"
#include "platform/windows_terminal.h"
#include "screen/input_parser.h"
#include "text/pc_charset.h"

namespace {

using namespace screen;  // the key names

// Checks the Windows console input, display, child-process and file code against real Win32 calls.
// Input tests build console records by hand, pass them through a translator to bytes and parse
// those bytes back into events, so translator and parser are checked as a pair. The fixture tests
// put a terminal object over the live console, feed the input queue that the terminal reads, and
// compare cells, title and input mode before, during and after the program holds the screen. The
// last two tests need no console fixture: they start programs and work in a scratch folder.
INPUT_RECORD Key(WORD vk, wchar_t ch, DWORD state = 0) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = TRUE;
  r.Event.KeyEvent.wRepeatCount = 1;
  r.Event.KeyEvent.wVirtualKeyCode = vk;
  r.Event.KeyEvent.uChar.UnicodeChar = ch;
  r.Event.KeyEvent.dwControlKeyState = state;
  return r;
}

// The position is in cells of the whole buffer, counted from 0. The button state is what is held
// after the event, so a release is a record with state 0.
INPUT_RECORD Mouse(int x, int y, DWORD buttons, DWORD flags = 0) {
  INPUT_RECORD r{};
  r.EventType = MOUSE_EVENT;
  r.Event.MouseEvent.dwMousePosition = {SHORT(x), SHORT(y)};
  r.Event.MouseEvent.dwButtonState = buttons;
  r.Event.MouseEvent.dwEventFlags = flags;
  return r;
}

// The bytes are fed in one piece, then timeout() tells the parser that no more will follow, so a
// sequence that could still go on is settled before the events are taken out.
std::vector<Event> Parse(const std::string& bytes) {
  InputParser parser;
  parser.feed(bytes.data(), bytes.size());
  parser.timeout();
  std::vector<Event> out;
  Event ev;
  while (parser.next(ev)) out.push_back(ev);
  return out;
}

// One translator serves the whole list, as it would in a running program. Only the codes are kept;
// a test that cares about positions has to parse the events itself.
std::vector<uint16_t> Codes(const std::vector<INPUT_RECORD>& records) {
  platform::ConsoleInputTranslator t;
  std::string bytes;
  for (const INPUT_RECORD& r : records) t.translate(r, bytes);
  std::vector<uint16_t> out;
  for (const Event& e : Parse(bytes)) out.push_back(e.code);
  return out;
}

constexpr DWORD kLeftAlt = LEFT_ALT_PRESSED, kCtrl = LEFT_CTRL_PRESSED, kShift = SHIFT_PRESSED;
// Windows reports AltGr as right Alt together with left Ctrl. Both bits are therefore set on a
// plain typed character, and the '@' case checks that the pair is not taken for Alt-Q.
constexpr DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

TEST(ConsoleInput, KeyRecordsAreTheProgramsKeys) {
  struct Case {
    const char* what;
    std::vector<INPUT_RECORD> records;
    std::vector<uint16_t> codes;
  };
  // Each case starts with a fresh translator. The pound sign comes with virtual key 0, so its
  // character alone identifies it, and it must arrive as its PC character code, 156, not as its
  // Unicode value.
  const Case cases[] = {
      {"arrows",
       {Key(VK_UP, 0), Key(VK_DOWN, 0), Key(VK_LEFT, 0), Key(VK_RIGHT, 0)},
       {kUp, kDown, kLeft, kRight}},
      {"paging",
       {Key(VK_HOME, 0), Key(VK_END, 0), Key(VK_PRIOR, 0), Key(VK_NEXT, 0)},
       {kHome, kEnd, kPgUp, kPgDn}},
      {"Ctrl paging", {Key(VK_PRIOR, 0, kCtrl), Key(VK_NEXT, 0, kCtrl)}, {kCtrlPgUp, kCtrlPgDn}},
      {"function keys",
       {Key(VK_F1, 0), Key(VK_F5, 0), Key(VK_F10, 0), Key(VK_F11, 0), Key(VK_F12, 0)},
       {kF1, kF5, kF10, kF11, kF12}},
      {"Ctrl-F5 and Alt-F5", {Key(VK_F5, 0, kCtrl), Key(VK_F5, 0, kLeftAlt)}, {kCtrlF5, kAltF5}},
      {"Tab and Shift-Tab", {Key(VK_TAB, L'\t'), Key(VK_TAB, L'\t', kShift)}, {kTab, kShiftTab}},
      {"Enter, Backspace, Del",
       {Key(VK_RETURN, L'\r'), Key(VK_BACK, 8), Key(VK_DELETE, 0)},
       {kEnter, kBackspace, kDel}},
      {"Esc", {Key(VK_ESCAPE, 27)}, {kEsc}},
      {"Alt letters", {Key('T', L't', kLeftAlt), Key('U', L'u', kLeftAlt)}, {kAltT, kAltU}},
      {"AltGr gives a character, not Alt", {Key('Q', L'@', kAltGr)}, {'@'}},
      {"letters and a PC character",
       {Key('A', L'a'), Key('A', L'A', kShift), Key(0, L'£')},
       {'a', 'A', 156}},
      {"a held key repeats",
       {[] {
         INPUT_RECORD r = Key(VK_DOWN, 0);
         // Windows may fold a held key into one record with a count, so this single record has to
         // give three events.
         r.Event.KeyEvent.wRepeatCount = 3;
         return r;
       }()},
       {kDown, kDown, kDown}},
      {"releases and bare modifiers say nothing",
       {[] {
          INPUT_RECORD r = Key('A', L'a');
          // The release still carries the character 'a', so the character alone cannot decide
          // whether a key is reported.
          r.Event.KeyEvent.bKeyDown = FALSE;
          return r;
        }(),
        Key(VK_SHIFT, 0, kShift), Key(VK_CONTROL, 0, kCtrl)},
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Codes(c.records), c.codes) << c.what;
}

TEST(ConsoleInput, MouseRecordsAreClicksDragsAndTheWheel) {
  // The same translator must see every record in order: a release names no button, so it is a
  // kMouseUp only by what was held before.
  platform::ConsoleInputTranslator t;
  std::string bytes;
  // Ten records give eight events: the move with no button and the release of the right button
  // give none. The wheel's turn is the signed high word of the button state: 120 up is 0x00780000,
  // and -120 down is 0xFF880000, cut to 16 bits before the shift.
  const INPUT_RECORD records[] = {
      Mouse(9, 4, FROM_LEFT_1ST_BUTTON_PRESSED),
      Mouse(10, 4, FROM_LEFT_1ST_BUTTON_PRESSED, MOUSE_MOVED),
      Mouse(10, 4, 0),
      Mouse(11, 5, 0, MOUSE_MOVED),  // no button: nothing
      Mouse(10, 4, FROM_LEFT_1ST_BUTTON_PRESSED, DOUBLE_CLICK),
      Mouse(10, 4, 0),
      Mouse(3, 2, DWORD(WHEEL_DELTA) << 16, MOUSE_WHEELED),
      Mouse(3, 2, DWORD(uint16_t(-WHEEL_DELTA)) << 16, MOUSE_WHEELED),
      Mouse(5, 5, RIGHTMOST_BUTTON_PRESSED),
      Mouse(5, 5, 0),
  };
  // The window's top left at (2, 1) of the buffer.
  for (const INPUT_RECORD& r : records) t.translate(r, bytes, 2, 1);
  struct Want {
    uint16_t code;
    int col, row;
  };
  // Events count from 1 within the window. Buffer cell (9, 4) less the window's corner (2, 1) is
  // (7, 3), and one more each way gives column 8, row 4.
  const Want want[] = {{kMouseDown, 8, 4}, {kMouseDrag, 9, 4}, {kMouseUp, 9, 4},
                       {kMouseDown, 9, 4}, {kMouseUp, 9, 4},   {kWheelUp, 2, 2},
                       {kWheelDown, 2, 2}, {kMouseOther, 4, 5}};
  std::vector<Event> got = Parse(bytes);
  // Fatal on purpose: the loop below indexes want by the size of got.
  ASSERT_EQ(got.size(), std::size(want));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].code, want[i].code) << i;
    EXPECT_EQ(got[i].col, want[i].col) << i;
    EXPECT_EQ(got[i].row, want[i].row) << i;
  }
}

// The console as the user has it, with a line of their own on it, and the program's
// terminal over it.
class ConsoleTest : public ::testing::Test {
 protected:
  // The mode and title are set down before the terminal exists, so they are the user's own.
  // Records left in the queue by an earlier test are thrown away. The terminal is only made here;
  // each test calls enter() itself.
  void SetUp() override {
    in_ = GetStdHandle(STD_INPUT_HANDLE);
    // The user's buffer, whatever standard output is (the test's report goes to a file).
    out_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode;
    // A fatal failure here skips the test body, though TearDown still runs, with terminal_ empty.
    ASSERT_TRUE(GetConsoleMode(in_, &mode)) << "run in a pseudo-terminal, where wine has a console";
    GetConsoleMode(in_, &inMode_);
    SetConsoleTitleW(L"the user's title");
    for (int i = 0; i < 256; ++i) glyphs_[i] = wchar_t(text::PcToUnicode(uint8_t(i)));
    FlushConsoleInputBuffer(in_);
    terminal_ = std::make_unique<platform::WindowsConsoleTerminal>(glyphs_, L"Warbalon");
  }
  void TearDown() override {
    terminal_.reset();
    CloseHandle(out_);
  }

  // The buffer the user sees now.
  std::wstring ActiveRow(int row, int from, int count, std::vector<WORD>* attrs = nullptr) {
    // CONOUT$ means whichever buffer is active when it is opened, so it is opened anew at each
    // call. out_ would not do: it stays with the user's buffer while the program shows its own.
    HANDLE active =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    std::vector<CHAR_INFO> cells;
    cells.resize(size_t(count));
    // The rectangle includes its right edge: 5 cells from column 10 end at column 14.
    SMALL_RECT region{SHORT(from), SHORT(row), SHORT(from + count - 1), SHORT(row)};
    ReadConsoleOutputW(active, cells.data(), {SHORT(count), 1}, {0, 0}, &region);
    CloseHandle(active);
    std::wstring text;
    for (const CHAR_INFO& c : cells) {
      text += c.Char.UnicodeChar;
      if (attrs) attrs->push_back(c.Attributes);
    }
    return text;
  }
  std::wstring Title() {
    wchar_t t[256];
    return std::wstring(t, GetConsoleTitleW(t, 256));
  }
  void Feed(const std::vector<INPUT_RECORD>& records) {
    DWORD n;
    WriteConsoleInputW(in_, records.data(), DWORD(records.size()), &n);
  }
  // Polls with a zero wait, so it takes only what is already queued and never blocks. Any other
  // result, a resize included, ends the loop.
  std::string ReadAll() {
    std::string got;
    char buf[256];
    while (terminal_->wait(true, 0) == platform::WaitResult::Input) {
      ssize_t n = terminal_->read(buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, size_t(n));
    }
    return got;
  }

  // in_ is the process's standard handle and is not closed here; out_ is opened by SetUp and
  // closed by TearDown.
  HANDLE in_, out_;
  DWORD inMode_ = 0;
  wchar_t glyphs_[256];
  std::unique_ptr<platform::WindowsConsoleTerminal> terminal_;
};

TEST_F(ConsoleTest, TheScreenIsCellsOfItsOwnBufferAndTheUsersComesBack) {
  CONSOLE_SCREEN_BUFFER_INFO user;
  GetConsoleScreenBufferInfo(out_, &user);
  DWORD n;
  WriteConsoleOutputCharacterW(out_, L"user's text", 11, {0, user.srWindow.Top}, &n);
  terminal_->enter();
  EXPECT_EQ(Title(), L"Warbalon");
  EXPECT_EQ(terminal_->cellDisplay(), terminal_.get());
  EXPECT_EQ(terminal_->lineConsole(), nullptr);
  platform::TermSize size = terminal_->size();
  // A screen of light shade in white on blue, with "Hi" in yellow on red at column 3, row 2.
  std::vector<uint8_t> cells(80 * 25 * 2);
  // Each cell is two bytes, the character and then its attribute, with the background in the high
  // half: 0x1F is white (15) on blue (1).
  for (size_t i = 0; i < cells.size(); i += 2) cells[i] = 176, cells[i + 1] = 0x1F;
  // Row 2, column 3 counted from 1 is index 80 + 2 counted from 0. The next cell's 0xCE is 0x4E
  // with the top bit set, so both letters must show 0x4E.
  cells[(80 + 2) * 2] = 'H', cells[(80 + 2) * 2 + 1] = 0x4E;
  cells[(80 + 3) * 2] = 'i', cells[(80 + 3) * 2 + 1] = 0xCE;  // blink bit dropped
  terminal_->show(cells.data(), 80, 25, 3, 2, false);
  // The 80 x 25 screen is centred in a larger window: 100 x 31 would put its corner at column 10,
  // row 3, and the text one row lower.
  int x = (size.cols - 80) / 2, y = (size.rows - 25) / 2;
  std::vector<WORD> attrs;
  EXPECT_EQ(ActiveRow(y + 1, x, 5, &attrs), L"░░Hi░");
  EXPECT_EQ(attrs, (std::vector<WORD>{0x1F, 0x1F, 0x4E, 0x4E, 0x1F}));
  terminal_->leave();
  EXPECT_EQ(ActiveRow(user.srWindow.Top, 0, 11), L"user's text");
  EXPECT_EQ(Title(), L"the user's title");
  DWORD mode;
  GetConsoleMode(in_, &mode);
  EXPECT_EQ(mode, inMode_);
}

// A console that sends no size event (wine's in a terminal) is looked at while the program
// waits: a window made smaller is a resize, and the notice stands in its top left corner.
TEST_F(ConsoleTest, ASmallerWindowIsSeenAndTheNoticeShown) {
  terminal_->enter();
  platform::TermSize before = terminal_->size();
  HANDLE active =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  // Right and bottom are inclusive, so 59 and 19 make a window of 60 x 20.
  SMALL_RECT smaller{0, 0, 59, 19};
  ASSERT_TRUE(SetConsoleWindowInfo(active, TRUE, &smaller));
  CloseHandle(active);
  EXPECT_EQ(terminal_->wait(true, 3'000'000), platform::WaitResult::Resize);
  platform::TermSize now = terminal_->size();
  EXPECT_EQ(now.cols, 60);
  EXPECT_EQ(now.rows, 20);
  // Shows that the window was not 60 columns wide to begin with, which would have left the width
  // unchanged.
  EXPECT_NE(now.cols, before.cols);
  terminal_->showNotice("Warbalon needs a terminal of at least 80 x 25; this one is 60 x 20.");
  // The words up to "is" fill 58 of the 60 columns; a blank and "60" would need 61, so the break
  // falls before "60".
  EXPECT_EQ(ActiveRow(0, 0, 58), L"Warbalon needs a terminal of at least 80 x 25; this one is");
  EXPECT_EQ(ActiveRow(1, 0, 8), L"60 x 20.") << "wrapped at a blank";
  terminal_->leave();
}

TEST_F(ConsoleTest, FedRecordsComeOutAsBytesAndASizeEventAsAResize) {
  terminal_->enter();
  DWORD mode;
  GetConsoleMode(in_, &mode);
  // Line input would hold keys back until Enter, processed input would turn Ctrl-C into a signal,
  // and Quick Edit would take the mouse for selecting text.
  EXPECT_EQ(mode & (ENABLE_QUICK_EDIT_MODE | ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT), 0u)
      << "Quick Edit and Ctrl-C processing off while the program runs";
  EXPECT_TRUE(mode & ENABLE_MOUSE_INPUT);
  Feed({Key(VK_F5, 0, kCtrl), Key('T', L't', kLeftAlt), Mouse(4, 2, FROM_LEFT_1ST_BUTTON_PRESSED),
        Mouse(4, 2, 0)});
  std::vector<uint16_t> codes;
  for (const Event& e : Parse(ReadAll())) codes.push_back(e.code);
  EXPECT_EQ(codes, (std::vector<uint16_t>{kCtrlF5, kAltT, kMouseDown, kMouseUp}));
  INPUT_RECORD resize{};
  resize.EventType = WINDOW_BUFFER_SIZE_EVENT;
  resize.Event.WindowBufferSizeEvent.dwSize = {100, 30};
  // The window itself keeps its size; the record alone must give a resize, and the second wait
  // checks that it is reported once.
  Feed({resize});
  EXPECT_EQ(terminal_->wait(true, 1'000'000), platform::WaitResult::Resize);
  EXPECT_EQ(terminal_->wait(true, 20'000), platform::WaitResult::Timeout) << "nothing more";
  terminal_->leave();
}

TEST_F(ConsoleTest, TheDosShellHasTheUsersBufferAndModesAndTheReminderOnIt) {
  terminal_->enter();
  terminal_->suspend();
  // The two roles swap: between enter() and leave() the terminal offers cells and no line console,
  // while suspended it offers lines and no cells.
  EXPECT_EQ(terminal_->cellDisplay(), nullptr);
  ASSERT_EQ(terminal_->lineConsole(), terminal_.get());
  DWORD mode;
  GetConsoleMode(in_, &mode);
  EXPECT_EQ(mode, inMode_);
  EXPECT_EQ(Title(), L"the user's title");
  platform::LineConsole& plain = *terminal_->lineConsole();
  plain.defaultColour();
  plain.clear();
  plain.line("DOS Shell:  Type EXIT to return to Warbalon");
  CONSOLE_SCREEN_BUFFER_INFO info;
  GetConsoleScreenBufferInfo(out_, &info);
  EXPECT_EQ(ActiveRow(info.srWindow.Top, 0, 12), L"DOS Shell:  ");
  // clear() has to bring the cursor to the top of the window and line() has to end its line, which
  // leaves the cursor one row down.
  EXPECT_EQ(info.dwCursorPosition.Y, info.srWindow.Top + 1) << "the shell starts below it";
  terminal_->resume();
  EXPECT_EQ(Title(), L"Warbalon");
  terminal_->leave();
}

TEST(WindowsChildProcess, StartsAProgramAndReportsDosErrors) {
  platform::WindowsChildProcess child;
  EXPECT_NE(child.interpreter(), "");
  // 2 is DOS's "file not found", given here even though the folders are missing too; 11, below, is
  // its "invalid format".
  EXPECT_EQ(child.run("C:\\no\\such\\COMMAND.COM"), 2);
  std::string notExe =
      (std::filesystem::temp_directory_path() / "warbalon-not-a-program.exe").string();
  // The unnamed stream closes at the end of this statement, so the file is written and free before
  // run() tries it.
  std::ofstream(notExe) << "text";
  EXPECT_EQ(child.run(notExe), 11);
  std::filesystem::remove(notExe);
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  std::filesystem::path hostname = std::filesystem::path(system) / "hostname.exe";
  EXPECT_EQ(child.run(hostname.string()), 0) << "ran and ended";
}

TEST(WindowsFiles, EntriesInDosTermsAndRecordsOpenedWithoutRegardToCase) {
  namespace fs = std::filesystem;
  // The current folder belongs to the whole process, so it is kept here and put back at the end
  // for whatever runs next.
  fs::path home = fs::current_path();
  fs::path scratch = fs::temp_directory_path() / "warbalon-files-test";
  fs::remove_all(scratch);
  fs::create_directories(scratch / "Folder");
  fs::current_path(scratch);
  std::ofstream("Plain.txt") << "12345";
  std::ofstream("hidden.sys") << "x";
  SetFileAttributesW(L"hidden.sys", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  std::ofstream("locked.txt") << "x";
  SetFileAttributesW(L"locked.txt", FILE_ATTRIBUTE_READONLY);
  platform::WindowsFiles files;
  std::vector<platform::DirEntry> entries;
  ASSERT_TRUE(files.listCurrent(entries));
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0].name, "..") << "the parent first";
  // A missing name is recorded as a failure and gives an empty entry, so the checks after it still
  // run.
  auto find = [&](const std::string& name) {
    for (const platform::DirEntry& e : entries)
      if (e.name == name) return e;
    ADD_FAILURE() << name << " not listed";
    return platform::DirEntry{};
  };
  EXPECT_EQ(find("Plain.txt").size, 5u);
  EXPECT_TRUE(find("Plain.txt").attr & platform::kArchive);
  EXPECT_TRUE(find("Folder").attr & platform::kDirectory);
  // The mask leaves out bits such as archive, so the comparison is exact among the hidden, system
  // and read-only kinds.
  EXPECT_EQ(find("hidden.sys").attr & platform::kHiddenKinds,
            platform::kHidden | platform::kSystem);
  EXPECT_EQ(find("locked.txt").attr & platform::kHiddenKinds, platform::kReadOnly);
  SYSTEMTIME now;
  GetLocalTime(&now);
  // A DOS date keeps the years since 1980 in its top seven bits: 2024 is stored as 44.
  EXPECT_EQ(find("Plain.txt").date >> 9, now.wYear - 1980) << "dated this year, local time";
  auto records = files.openRecords("PLAIN.TXT");
  ASSERT_TRUE(records);
  char buf[8];
  // Eight bytes are asked for at offset 1 of a five-byte file, so the read comes back short with
  // the four that remain.
  EXPECT_EQ(records->readAt(1, buf, sizeof buf), 4);
  EXPECT_EQ(std::string(buf, 4), "2345");
  EXPECT_FALSE(files.openRecords("Folder")) << "a folder is not a file of records";
  EXPECT_FALSE(files.openRecords("missing"));
  auto mark = files.markCurrent();
  ASSERT_TRUE(files.changeDirectory("Folder"));
  EXPECT_EQ(files.currentDirectory(), (scratch / "Folder").string());
  files.returnTo(*mark);
  EXPECT_EQ(files.currentDirectory(), scratch.string());
  // Windows will not delete a file held open without delete sharing, a read-only file or a
  // process's current folder, so all three are let go before the scratch folder is removed.
  records.reset();
  SetFileAttributesW(L"locked.txt", FILE_ATTRIBUTE_NORMAL);
  fs::current_path(home);
  fs::remove_all(scratch);
  EXPECT_NE(platform::ExecutableFolder(), "");
}

}  // namespace

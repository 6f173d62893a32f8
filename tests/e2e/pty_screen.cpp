/*
 * Runs a program in a pseudo-terminal and keeps a libvterm emulator in step with what it writes.
 * Nothing reads in the background: waitFor, settle and waitExit call pump, which adds the bytes to
 * output_ and hands them through feed to the emulator, so the screen is only as fresh as the last
 * pump. The emulator's callbacks fill the public fields and send its answers back to the program.
 * The settings that start uses must be made before it, since the child process takes them over at
 * the fork.
 */
#include "pty_screen.h"

#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <map>

#include "screen/glyphs.h"
#include "screen/renderer.h"

namespace {

// user is the PtyScreen registered in the constructor. val is a union, so each case may read only
// the member that belongs to its property.
int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
  auto* self = static_cast<PtyScreen*>(user);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE:
      self->cursorVisible = val->boolean;
      break;
    case VTERM_PROP_ALTSCREEN:
      self->altScreen = val->boolean;
      break;
    case VTERM_PROP_MOUSE:
      self->mouseMode = val->number;
      break;
    case VTERM_PROP_TITLE:
    case VTERM_PROP_ICONNAME:
      self->titleChanges++;
      break;
    default:
      break;
  }
  return 1;
}

// What the emulator says back (answers to the program's questions) goes to the program, as a
// terminal's answers do.
void Answer(const char* s, size_t len, void* user) {
  auto* self = static_cast<PtyScreen*>(user);
  self->answer(std::string(s, len));
}

// A line scrolled off the top of the normal screen, into the scrollback.
int PushLine(int cols, const VTermScreenCell* cells, void* user) {
  std::string line;
  for (int c = 0; c < cols; ++c) {
    // An empty cell holds 0 and becomes a space. Only the cell's first code point is taken, so
    // combining marks are left out.
    uint32_t ch = cells[c].chars[0];
    text::AppendUtf8(line, ch ? ch : U' ');
  }
  // Trailing blanks go: "ab   " has its last non-blank at 1 and keeps 2 characters. For a blank
  // line the search gives npos, and npos + 1 wraps to 0, an empty string.
  static_cast<PtyScreen*>(user)->scrollback.push_back(
      line.substr(0, line.find_last_not_of(' ') + 1));
  return 1;
}

// Filled by position, in the order of libvterm's struct; a null entry leaves that event unhandled.
// libvterm keeps the pointer, so the table must outlive every emulator.
const VTermScreenCallbacks kCallbacks = {nullptr, nullptr, nullptr,  SetTermProp,
                                         nullptr, nullptr, PushLine, nullptr};

// A steady clock, so that setting the system's time cannot stretch or cut a wait.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

PtyScreen::PtyScreen(int cols, int rows) : cols_(cols), rows_(rows) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_output_set_callback(vt_, Answer, this);
  // Without this libvterm keeps no second buffer, and a full-screen program would draw over the
  // normal screen.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtyScreen::~PtyScreen() {
  // Once waitExit has stored a status the process is reaped and its number may belong to another,
  // so only an unreaped one is killed.
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

void PtyScreen::start(const std::string& binary, const std::vector<std::string>& env,
                      const std::string& dir, bool detach) {
  winsize ws{};
  ws.ws_col = uint16_t(cols_);
  ws.ws_row = uint16_t(rows_);
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    if (detach) setsid();
    // _exit rather than exit, so that the child does not run the test program's exit handlers or
    // flush its copied buffers. waitExit then reports 126 for a folder that cannot be entered and
    // 127 for a program that cannot be run.
    if (chdir(dir.c_str()) != 0) _exit(126);
    // A sanitizer build's settings stay, so that the program reports where the tests look.
    std::vector<std::string> kept;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* v = getenv(name)) kept.push_back(std::string(name) + "=" + v);
    clearenv();
    // putenv keeps the pointer, not a copy: kept has to live until execv.
    for (std::string& e : kept) putenv(e.data());
    setenv("PATH", "/usr/bin:/bin", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("TERM", "xterm-256color", 1);
    // A run into the capture device keeps the real time: ALSA's timing reads that clock.
    bool sound = false;
    for (const std::string& e : env) sound = sound || e.rfind("ALSA_CONFIG_PATH=", 0) == 0;
    // Where the library cannot be read, the program runs with the real time and nothing says so.
    if (fixedTimeOfDay && !sound && access(kFakeTimeLibrary, R_OK) == 0) {
      setenv("LD_PRELOAD", kFakeTimeLibrary, 1);
      setenv("FAKETIME", kFixedTimeOfDay, 1);
      setenv("FAKETIME_DONT_FAKE_MONOTONIC", "1", 1);
      setenv("TZ", "UTC", 1);
      // A sanitizer build's runtime would refuse to come after the preloaded library.
      std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
      setenv("ASAN_OPTIONS",
             (asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0").c_str(), 1);
    }
    // Last, so that the caller's settings replace the ones above, TERM and FAKETIME among them.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
}

// Goes round feed and output_, so count does not find these bytes and noBce does not change them.
void PtyScreen::preset(const std::string& bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

void PtyScreen::answer(const std::string& bytes) {
  if (answers) send(bytes);
}

// write may take only part of the bytes, hence the loop. An error ends it silently, as after
// hangup, when master_ is -1.
void PtyScreen::send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = write(master_, bytes.data() + done, bytes.size() - done);
    if (w <= 0) return;
    done += size_t(w);
  }
}

bool PtyScreen::pump(int timeoutMs) {
  if (master_ < 0) {
    // Sleeps the time out after a hangup, so that the loops that call pump do not spin.
    usleep(useconds_t(timeoutMs) * 1000);
    return false;
  }
  pollfd pfd{master_, POLLIN, 0};
  if (poll(&pfd, 1, timeoutMs) <= 0) return false;
  char buf[65536];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) return false;
  output_.append(buf, size_t(n));
  feed(buf, size_t(n));
  return true;
}

// With noBce each erase is wrapped in a change of background. For ESC[44m ESC[K the emulator gets
// ESC[44m, then ESC[49m, the erase itself, and ESC[48;5;4m to bring the blue back.
void PtyScreen::feed(const char* data, size_t len) {
  if (!noBce) {
    vterm_input_write(vt_, data, len);
    return;
  }
  std::string in = held_ + std::string(data, len);
  held_.clear();
  VTermState* state = vterm_obtain_state(vt_);
  size_t done = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\x1b') continue;
    // A sequence cut off by the end of the read waits in held_ for the next one; it is cut from in
    // as well, or the last write below would send it twice.
    if (i + 1 >= in.size()) {
      held_ = in.substr(i);
      in.resize(i);
      break;
    }
    if (in[i + 1] != '[') continue;
    // Parameters and intermediates lie below 0x40, so the first byte from 0x40 to 0x7e ends the
    // sequence.
    size_t f = i + 2;
    while (f < in.size() && !(in[f] >= 0x40 && in[f] <= 0x7e)) ++f;
    if (f >= in.size()) {
      held_ = in.substr(i);
      in.resize(i);
      break;
    }
    char final = in[f];
    if (final != 'J' && final != 'K' && final != 'X') continue;
    // An erase: done in the default background, then the pen's colour put back.
    vterm_input_write(vt_, in.data() + done, i - done);
    VTermValue bg;
    // Right only after the bytes before the erase have gone in, as they may have changed the pen.
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
    vterm_input_write(vt_, "\x1b[49m", 5);
    vterm_input_write(vt_, in.data() + i, f + 1 - i);
    if (VTERM_COLOR_IS_INDEXED(&bg.color) && !VTERM_COLOR_IS_DEFAULT_BG(&bg.color)) {
      std::string sgr = "\x1b[48;5;" + std::to_string(bg.color.indexed.idx) + "m";
      vterm_input_write(vt_, sgr.data(), sgr.size());
    }
    done = f + 1;
    i = f;
  }
  if (done < in.size()) vterm_input_write(vt_, in.data() + done, in.size() - done);
}

void PtyScreen::setModes(const termios& t) { tcsetattr(master_, TCSANOW, &t); }

bool PtyScreen::stopped() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The program's name stands in parentheses and may hold a ')' itself, so the last one counts.
  // The state letter comes two further: T for job control, t for a tracer.
  size_t p = s.rfind(')');
  return p != std::string::npos && p + 2 < s.size() && (s[p + 2] == 'T' || s[p + 2] == 't');
}

bool PtyScreen::holds(const std::string& path) const {
  std::string dir = "/proc/" + std::to_string(pid_) + "/fd/";
  char link[512];
  for (int fd = 0; fd < 256; ++fd) {
    // readlink adds no terminating zero, so the length it returns bounds the string. The path must
    // be written as the kernel gives it, absolute and with links resolved.
    ssize_t n = readlink((dir + std::to_string(fd)).c_str(), link, sizeof link - 1);
    if (n > 0 && std::string(link, size_t(n)) == path) return true;
  }
  return false;
}

std::vector<pid_t> PtyScreen::children() const {
  std::vector<pid_t> out;
  std::string base = "/proc/" + std::to_string(pid_) + "/task/";
  if (DIR* d = opendir(base.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      // The kernel lists children by the thread that started them, so every thread's list is read.
      std::ifstream in(base + e->d_name + "/children");
      pid_t c;
      while (in >> c) out.push_back(c);
    }
    closedir(d);
  }
  return out;
}

size_t PtyScreen::count(const std::string& bytes, size_t from) const {
  size_t n = 0;
  for (size_t p = output_.find(bytes, from); p != std::string::npos;
       p = output_.find(bytes, p + bytes.size()))
    ++n;
  return n;
}

::testing::AssertionResult PtyScreen::waitFor(const std::function<bool()>& done, int timeoutMs) {
  int64_t end = NowMs() + timeoutMs;
  while (!done()) {
    int64_t left = end - NowMs();
    if (left <= 0)
      return ::testing::AssertionFailure()
             << "still not so after " << timeoutMs << " ms; the screen:\n"
             << screenText();
    // Short turns, so that done() is asked again even when no output comes; it may watch something
    // other than the screen.
    pump(int(left < 50 ? left : 50));
  }
  // A big frame reaches us in pieces: read the rest of it before anyone looks.
  while (NowMs() < end && pump(10)) {
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult PtyScreen::waitForText(int r, const std::string& text, int timeoutMs) {
  ::testing::AssertionResult ok =
      waitFor([&] { return row(r).find(text) != std::string::npos; }, timeoutMs);
  if (ok) return ok;
  return ::testing::AssertionFailure()
         << "row " << r << " does not show \"" << text << "\"; it reads\n     |" << row(r) << "|\n"
         << ok.message();
}

std::string PtyScreen::screenText() const {
  std::string out;
  char label[16];
  for (int r = 1; r <= rows_; ++r) {
    std::snprintf(label, sizeof label, "%3d  |", r);
    out += label + row(r) + "|\n";
  }
  return out;
}

pictures::Picture PtyScreen::picture() const {
  // The palette back to PC colours; the terminal's default colours are the PC's grey on black.
  std::map<int, int> pc = {{-1, 7}};
  // Keyed by xterm index, valued by PC colour. A colour outside these sixteen falls back to 7 as
  // foreground and 0 as background.
  for (int c = 0; c < 16; ++c) pc[screen::Renderer::xterm256Index(c)] = c;
  auto colour = [&](int index, int otherwise) {
    auto it = pc.find(index);
    return it == pc.end() ? otherwise : it->second;
  };
  std::array<std::u32string, screen::kScreenRows> rows;
  std::array<std::array<uint8_t, screen::kScreenCols>, screen::kScreenRows> attrs{};
  for (int r = 1; r <= screen::kScreenRows; ++r)
    for (int c = 1; c <= screen::kScreenCols; ++c) {
      ScreenCell sc = cell(c, r);
      rows[size_t(r - 1)] += sc.ch ? sc.ch : U' ';
      // A default background is handled apart, because -1 maps to the foreground's 7. Grey on PC
      // colour 1 gives 7 | 1 << 4 = 0x17, and 0x97 when blinking.
      int fg = colour(sc.fg, 7), bg = sc.bg < 0 ? 0 : colour(sc.bg, 0);
      attrs[size_t(r - 1)][size_t(c - 1)] = uint8_t(fg | (bg << 4) | (sc.blink ? 0x80 : 0));
    }
  return pictures::FromRows(rows, attrs);
}

void PtyScreen::settle(int ms) {
  int64_t end = NowMs() + ms;
  while (NowMs() < end) pump(int(end - NowMs()));
}

int PtyScreen::waitExit(int timeoutMs, bool read) {
  int64_t end = NowMs() + timeoutMs;
  while (status_ < 0) {
    int st;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      // Kept, so that a later call returns it at once. A program ended by SIGKILL, signal 9, gives
      // 137.
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      break;
    }
    if (NowMs() > end) return -1;
    // Reading keeps the terminal's buffer from filling up, which would block a program that is
    // still writing its last output.
    if (read) {
      pump(20);
    } else {
      usleep(10'000);
    }
  }
  // Output written just before the end may still be in the pseudo-terminal; read until 20 ms bring
  // nothing.
  while (read && pump(20)) {
  }
  return status_;
}

void PtyScreen::signal(int sig) { kill(pid_, sig); }

void PtyScreen::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  // The emulator first, so that what the program redraws on SIGWINCH meets the new size.
  vterm_set_size(vt_, rows, cols);
  winsize ws{};
  ws.ws_col = uint16_t(cols);
  ws.ws_row = uint16_t(rows);
  ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyScreen::hangup() {
  close(master_);
  // Marks the terminal as gone for pump and the destructor; the screen and output_ can still be
  // read.
  master_ = -1;
}

std::string PtyScreen::row(int r) const {
  std::string out;
  for (int c = 1; c <= cols_; ++c) {
    ScreenCell sc = cell(c, r);
    text::AppendUtf8(out, sc.ch ? sc.ch : U' ');
  }
  return out;
}

std::pair<int, int> PtyScreen::cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.col + 1, pos.row + 1};
}

ScreenCell PtyScreen::cell(int col, int r) const {
  VTermScreenCell vc;
  VTermPos pos{r - 1, col - 1};
  ScreenCell out;
  // A place outside the screen gives a blank cell in default colours, not an error.
  if (!vterm_screen_get_cell(screen_, pos, &vc)) return out;
  out.ch = vc.chars[0];
  out.blink = vc.attrs.blink;
  if (VTERM_COLOR_IS_INDEXED(&vc.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&vc.fg))
    out.fg = vc.fg.indexed.idx;
  if (VTERM_COLOR_IS_INDEXED(&vc.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&vc.bg))
    out.bg = vc.bg.indexed.idx;
  return out;
}

termios PtyScreen::modes() const {
  termios t{};
  tcgetattr(master_, &t);
  return t;
}

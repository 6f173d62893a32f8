// Measures what Warbalon costs, on the built program in a pseudo-terminal, and prints a table.
// Nothing here is a test: it reports figures.
//
//   warbalon_bench [--long]
//
// The calling run is two names at call duration 5; --long calls seven names at duration 30
// (210 tones) for the tone figures.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "menu_driver.h"
#include "pty_screen.h"
#include "tone_capture.h"
#include "wine_launcher.h"

namespace {

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// CPU time (user + system) of a process, in milliseconds.
double CpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t p = s.rfind(')');
  if (p == std::string::npos) return 0;
  unsigned long ut = 0, st = 0;
  std::sscanf(s.c_str() + p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &ut, &st);
  return double(ut + st) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// A field of /proc/<pid>/status (kB or a count); with allThreads, summed over its threads.
long StatusField(pid_t pid, const std::string& field, bool allThreads = false) {
  std::string base = "/proc/" + std::to_string(pid);
  std::vector<std::string> files = {base + "/status"};
  if (allThreads) {
    files.clear();
    if (DIR* d = opendir((base + "/task").c_str())) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') files.push_back(base + "/task/" + e->d_name + "/status");
      closedir(d);
    }
  }
  long total = 0;
  for (const std::string& f : files) {
    std::ifstream in(f);
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(field + ":", 0) == 0) total += std::atol(line.c_str() + field.size() + 1);
  }
  return total;
}

struct Cells {
  std::vector<ScreenCell> c;
  explicit Cells(const PtyScreen& s) {
    for (int r = 1; r <= 25; ++r)
      for (int col = 1; col <= 80; ++col) c.push_back(s.cell(col, r));
  }
};

int Utf8Length(char32_t ch) { return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4; }

// The fewest bytes that turn one screen into the other: the glyphs of the changed cells, the
// colours where they change along the way, and a cursor move to each run of them: a
// placement for the first on a row, a skip forward (or the cells between again) for the others.
// The colours in the terminal's pen carry over from the frame before.
size_t MinimumBytes(const Cells& a, const Cells& b, int& fg, int& bg) {
  size_t bytes = 0;
  for (int r = 0; r < 25; ++r) {
    bool inRun = false;
    int lastEnd = -1;  // the column after the last changed cell on this row
    for (int col = 0; col < 80; ++col) {
      const ScreenCell& x = a.c[size_t(r * 80 + col)];
      const ScreenCell& y = b.c[size_t(r * 80 + col)];
      if (x.ch == y.ch && x.fg == y.fg && x.bg == y.bg) {
        inRun = false;
        continue;
      }
      if (!inRun && lastEnd < 0) {
        bytes += size_t(std::snprintf(nullptr, 0, "\x1b[%d;%dH", r + 1, col + 1));
      } else if (!inRun) {
        // Skip the unchanged cells, or write them again when that is shorter.
        size_t skip = size_t(std::snprintf(nullptr, 0, "\x1b[%dC", col - lastEnd)), again = 0;
        for (int k = lastEnd; k < col; ++k) {
          const ScreenCell& g = b.c[size_t(r * 80 + k)];
          again += g.fg == fg && g.bg == bg ? size_t(Utf8Length(g.ch ? g.ch : U' ')) : 1000;
        }
        bytes += std::min(skip, again);
      }
      inRun = true;
      lastEnd = col + 1;
      if (y.fg != fg && y.bg != bg)
        bytes += std::snprintf(nullptr, 0, "\x1b[38;5;%d;48;5;%dm", y.fg, y.bg);
      else if (y.fg != fg)
        bytes += std::snprintf(nullptr, 0, "\x1b[38;5;%dm", y.fg);
      else if (y.bg != bg)
        bytes += std::snprintf(nullptr, 0, "\x1b[48;5;%dm", y.bg);
      fg = y.fg;
      bg = y.bg;
      bytes += size_t(Utf8Length(y.ch ? y.ch : U' '));
    }
  }
  return bytes;
}

// Time the main thread has run, in microseconds.
double RunUs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  in >> ns;
  return ns / 1000.0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Row(const char* what, const std::string& value, const char* goal) {
  std::printf("| %-56s | %18s | %-16s |\n", what, value.c_str(), goal);
}

std::string Fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

long WakeUps(pid_t pid) {
  return StatusField(pid, "voluntary_ctxt_switches", true) +
         StatusField(pid, "nonvoluntary_ctxt_switches", true);
}

// The Windows edition under wine (WARBALON_WINDOWS_EXE), in the same kind of terminal: start-up
// to its first complete frame and the median of 40 menu moves' key to frame. False when it is
// not named or does not come up.
bool WindowsFigures(double& firstFrame, double& keyToFrame) {
  std::string exe = WindowsExe();
  if (exe.empty()) return false;
  std::string build = FolderOf(exe), launcher = WineLauncher(exe);
  // Once, so that the prefix and wine's server are up, as they are for a user.
  PtyScreen warm;
  warm.start(launcher, {}, build);
  if (!warm.waitForText(6, "Warbalon", 60000)) return false;
  warm.signal(SIGTERM);
  warm.waitExit();
  PtyScreen s;
  double t0 = NowMs();
  s.start(launcher, {}, build);
  if (!s.waitFor(
          [&] {
            return s.row(6).find("Warbalon") != std::string::npos &&
                   s.row(25).find("Quillorax") != std::string::npos;
          },
          20000))
    return false;
  firstFrame = NowMs() - t0;
  s.send("\r");
  if (!s.waitForText(5, "Main Menu", 10000)) return false;
  s.settle(500);
  const int kMenuRows[5] = {7, 9, 11, 13, 15};
  std::vector<double> latency;
  int at = 0;
  for (int i = 0; i < 40; ++i) {
    int target = at + ((i / 4) % 2 == 0 ? 1 : -1);
    double sent = NowMs();
    s.send(target > at ? "\x1b[B" : "\x1b[A");
    // Wine's console draws the highlight in the sixteen ANSI colours: grey is 7.
    if (!s.waitFor([&] { return s.cell(8, kMenuRows[target]).bg == 7; })) return false;
    latency.push_back(NowMs() - sent);
    at = target;
  }
  keyToFrame = Median(latency);
  s.signal(SIGTERM);
  s.waitExit();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool longRun = argc > 1 && std::strcmp(argv[1], "--long") == 0;
  int names = longRun ? 7 : 2;
  const char* duration = longRun ? "30" : "5";
  std::string wav = "/tmp/warbalon-bench-" + std::to_string(getpid()) + ".wav";

  // A shell that leaves at once, for the bytes of the shell's blank screen.
  std::string shell = "/tmp/warbalon-bench-shell-" + std::to_string(getpid());
  std::ofstream(shell) << "#!/bin/sh\nsleep 0.3\n";
  chmod(shell.c_str(), 0755);
  PtyScreen s;
  s.fixedTimeOfDay = false;  // the run's tones are found from the real time of day
  double t0 = NowMs();
  s.start(WARBALON_BINARY, {"ALSA_CONFIG_PATH=" WARBALON_CAPTURE_CONFIG, "WARBALON_CAPTURE=" + wav,
                            "TZ=UTC", "SHELL=" + shell});
  // The title window and the desktop come in one frame.
  double firstFrame = 0;
  if (!s.waitFor(
          [&] {
            if (s.row(6).find("Warbalon") == std::string::npos ||
                s.row(25).find("Quillorax") == std::string::npos)
              return false;
            if (firstFrame == 0) firstFrame = NowMs() - t0;
            return true;
          },
          6000))
    return 1;
  s.send("\r");
  if (!s.waitForText(5, "Main Menu")) return 1;

  s.settle(500);
  double idleFrom = CpuMs(s.pid());
  long wakeFrom = StatusField(s.pid(), "voluntary_ctxt_switches", true) +
                  StatusField(s.pid(), "nonvoluntary_ctxt_switches", true);
  s.settle(10000);
  double idleCpu = CpuMs(s.pid()) - idleFrom;
  long wakeUps = StatusField(s.pid(), "voluntary_ctxt_switches", true) +
                 StatusField(s.pid(), "nonvoluntary_ctxt_switches", true) - wakeFrom;

  // Menu moves: four down, four up, so that the bar never wraps.
  const int kMenuRows[5] = {7, 9, 11, 13, 15};
  const int moves = 200;
  int at = 0;
  size_t moveBytes = 0, minimumBytes = 0;
  int penFg = -2, penBg = -2;
  std::vector<double> latency;
  double runFromUs = RunUs(s.pid());
  for (int i = 0; i < moves; ++i) {
    bool down = (i / 4) % 2 == 0;
    int target = at + (down ? 1 : -1);
    Cells before(s);
    size_t out0 = s.output().size();
    double sent = NowMs(), answered = 0;
    s.send(down ? "\x1b[B" : "\x1b[A");
    bool ok = s.waitFor([&] {
      if (s.cell(8, kMenuRows[target]).bg != 248) return false;
      if (answered == 0) answered = NowMs();
      return true;
    });
    if (!ok) return 1;
    latency.push_back(answered - sent);
    moveBytes += s.output().size() - out0;
    minimumBytes += MinimumBytes(before, Cells(s), penFg, penBg);
    at = target;
  }
  double runPerMoveUs = (RunUs(s.pid()) - runFromUs) / moves;
  double worstLatency = *std::max_element(latency.begin(), latency.end());
  size_t full = s.output().size();
  s.resize(80, 26);  // the program repaints everything
  s.settle(300);
  full = s.output().size() - full;
  s.resize(80, 25);
  s.settle(300);

  // Set the call duration, and Annoy off so that every choice is taken.
  if (!AnnoyOff(s, duration)) return 1;
  s.send("\x1b[4~\x1b[A");  // End, Up: DOS Shell
  if (!s.waitForText(25, "Shell to DOS.")) return 1;
  size_t shellFrom = s.output().size();
  s.send("\r");
  const std::string reminder = "DOS Shell:  Type EXIT to return to Warbalon";
  if (!s.waitForText(1, reminder)) return 1;
  size_t shellBytes = s.output().find(reminder, shellFrom) + reminder.size() + 6 - shellFrom;
  if (!s.waitForText(5, "Main Menu")) return 1;
  std::remove(shell.c_str());
  s.settle(200);
  if (!TagFirstBirds(s, names)) return 1;
  int64_t from = UnixNow() - 1;
  double cpuFrom = CpuMs(s.pid());
  if (!StartCalling(s)) return 1;
  double runFrom = NowMs();
  s.waitFor([&] { return s.row(7).find("Now Calling") == std::string::npos; }, 30 * 60 * 1000);
  double runEnd = NowMs();
  double runMs = runEnd - runFrom;
  double runCpu = CpuMs(s.pid()) - cpuFrom;
  int64_t to = UnixNow() + 1;
  // The device is let go soon after the last tone; then the program sleeps.
  s.waitFor([&] { return !s.holds(wav); }, 5000);
  double heldMs = NowMs() - runEnd;
  long wakeAfter = WakeUps(s.pid());
  s.settle(3000);
  wakeAfter = WakeUps(s.pid()) - wakeAfter;
  long peakKb = StatusField(s.pid(), "VmHWM");
  s.signal(SIGTERM);
  s.waitExit();

  Capture c;
  ReadWav(wav, c);
  int tonesPerName = std::atoi(duration);
  std::vector<NameCheck> checked = CheckRun(c, SeedsBetween(from, to), tonesPerName);
  for (size_t i = 0; i < checked.size(); ++i) {
    RunFigures one = Figures({checked[i]});
    if (!checked[i].found || one.worstLengthErrorMs > 0.5 || one.worstFrequencyError > 1e-4 ||
        one.worstOffHarmonicDb < 60) {
      std::fprintf(stderr, "name %zu: found %d, from sample %lld; capture kept in %s\n", i,
                   checked[i].found, (long long)checked[i].firstSample, wav.c_str());
      for (const ToneCheck& t : checked[i].tones)
        std::fprintf(stderr, "  %4u Hz %4u ms: %9.3f Hz %10.3f ms %5.1f dB\n", t.hz, t.lengthMs,
                     t.measuredHz, t.measuredMs, t.offHarmonicDb);
      wav.clear();
    }
  }
  if (!wav.empty()) std::remove(wav.c_str());
  RunFigures f = Figures(checked);
  int found = 0;
  for (const NameCheck& n : checked) found += n.found;

  std::printf("| %-56s | %18s | %-16s |\n", "measure", "value", "goal");
  std::printf("|%s|%s|%s|\n", std::string(58, '-').c_str(), std::string(20, '-').c_str(),
              std::string(18, '-').c_str());
  Row("start-up to the first complete frame", Fmt("%.1f ms", firstFrame), "< 20 ms");
  double winFirst = 0, winKey = 0;
  if (WindowsFigures(winFirst, winKey)) {
    Row("  the Windows edition under wine", Fmt("%.1f ms", winFirst), "");
    Row("  its key to frame, median of 40 menu moves", Fmt("%.3f ms", winKey), "");
  }
  Row("bytes written per main-menu move (mean of 200)", Fmt("%.1f", double(moveBytes) / moves),
      "< 2 x minimum");
  Row("  the minimum the changed cells need", Fmt("%.1f", double(minimumBytes) / moves), "");
  Row("  a full repaint (a resize)", std::to_string(full), "");
  Row("the DOS shell's blank screen and reminder", std::to_string(shellBytes), "< 400");
  Row("key to the frame that answers it, median", Fmt("%.3f ms", Median(latency)), "");
  Row("key to the frame that answers it, worst of 200", Fmt("%.3f ms", worstLatency), "");
  Row("program time per key (read, menu, frame)", Fmt("%.3f ms", runPerMoveUs / 1000.0), "< 1 ms");
  Row("CPU while idle in the main menu for 10 s", Fmt("%.0f ms", idleCpu), "0");
  Row("wake-ups while idle for 10 s (all threads)", std::to_string(wakeUps), "0");
  Row(("CPU during a calling run of " + std::to_string(names) + " names at duration " + duration)
          .c_str(),
      Fmt("%.2f %% of a core", 100.0 * runCpu / runMs), "< 1 %");
  // The window is drawn and the first tone scheduled in the same moment; the sound stream
  // starts then, and the tone stands behind the stream's cushion.
  Row("first tone into the sound stream begun with the window",
      checked.empty() ? "none" : Fmt("%.1f ms", double(checked[0].firstSample) * 1000.0 / c.rate),
      "< 40 ms");
  Row(("tones measured in the capture (" + std::to_string(found) + " names matched)").c_str(),
      std::to_string(f.tones), "");
  Row("worst tone length error", Fmt("%.3f ms", f.worstLengthErrorMs), "< 0.5 ms");
  Row("worst tone frequency error (against the PC timer's)",
      Fmt("%.4f %%", 100.0 * f.worstFrequencyError), "< 0.01 %");
  Row("strongest component not of its tone, worst tone", Fmt("%.1f dB under", f.worstOffHarmonicDb),
      ">= 60 dB");
  Row("sound device still open after the run's last tone", Fmt("%.0f ms", heldMs), "< 1 s");
  Row("wake-ups in the 3 s after that (all threads)", std::to_string(wakeAfter), "<= 3");
  Row("peak resident memory", Fmt("%.1f MiB", double(peakKb) / 1024.0), "< 8 MiB");
  return 0;
}

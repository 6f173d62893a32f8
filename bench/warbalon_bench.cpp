// Measures what Warbalon costs, on the built program in a pseudo-terminal, and prints a table.
// Nothing here is a test: it reports figures.
//
//   warbalon_bench [--long]
//
// The calling run is two names at call duration 5; --long calls seven names at duration 30
// (210 tones) for the tone figures.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "menu_driver.h"
#include "pty_screen.h"
#include "tone_capture.h"

namespace {

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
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

void Row(const char* what, const std::string& value, const char* goal) {
  std::printf("| %-52s | %18s | %-16s |\n", what, value.c_str(), goal);
}

std::string Fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  bool longRun = argc > 1 && std::strcmp(argv[1], "--long") == 0;
  int names = longRun ? 7 : 2;
  const char* duration = longRun ? "30" : "5";
  std::string wav = "/tmp/warbalon-bench-" + std::to_string(getpid()) + ".wav";

  PtyScreen s;
  double t0 = NowMs();
  s.start(WARBALON_BINARY,
          {"ALSA_CONFIG_PATH=" WARBALON_CAPTURE_CONFIG, "WARBALON_CAPTURE=" + wav, "TZ=UTC"});
  if (!s.waitForText(6, "Warbalon")) return 1;
  double firstFrame = NowMs() - t0;
  s.send("\r");
  if (!s.waitForText(5, "Main Menu")) return 1;

  s.settle(500);
  double idleFrom = CpuMs(s.pid());
  s.settle(10000);
  double idleCpu = CpuMs(s.pid()) - idleFrom;

  // Set the call duration, and Annoy off so that every choice is taken.
  if (!AnnoyOff(s, duration)) return 1;
  if (!TagFirstBirds(s, names)) return 1;
  int64_t from = UnixNow() - 1;
  double cpuFrom = CpuMs(s.pid());
  if (!StartCalling(s)) return 1;
  double runFrom = NowMs();
  s.waitFor([&] { return s.row(7).find("Now Calling") == std::string::npos; }, 30 * 60 * 1000);
  double runMs = NowMs() - runFrom;
  double runCpu = CpuMs(s.pid()) - cpuFrom;
  int64_t to = UnixNow() + 1;
  s.settle(300);
  s.signal(SIGTERM);
  s.waitExit();

  Capture c;
  ReadWav(wav, c);
  int tonesPerName = std::atoi(duration);
  std::vector<NameCheck> checked = CheckRun(c, SeedsBetween(from, to), tonesPerName);
  for (size_t i = 0; i < checked.size(); ++i) {
    RunFigures one = Figures({checked[i]});
    if (!checked[i].found || one.worstLengthErrorMs > 0.5 || one.worstFrequencyError > 0.001) {
      std::fprintf(stderr, "name %zu: found %d, from sample %lld; capture kept in %s\n", i,
                   checked[i].found, (long long)checked[i].firstSample, wav.c_str());
      for (const ToneCheck& t : checked[i].tones)
        std::fprintf(stderr, "  %4u Hz %4u ms: %9.3f Hz %10.3f ms\n", t.hz, t.lengthMs,
                     t.measuredHz, t.measuredMs);
      wav.clear();
    }
  }
  if (!wav.empty()) std::remove(wav.c_str());
  RunFigures f = Figures(checked);
  int found = 0;
  for (const NameCheck& n : checked) found += n.found;

  std::printf("| %-52s | %18s | %-16s |\n", "measure", "value", "goal");
  std::printf("|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(20, '-').c_str(),
              std::string(18, '-').c_str());
  Row("start-up to the title window on screen", Fmt("%.1f ms", firstFrame), "< 20 ms");
  Row("CPU while idle in the main menu for 10 s", Fmt("%.0f ms", idleCpu), "0");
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
  Row("worst tone frequency error", Fmt("%.4f %%", 100.0 * f.worstFrequencyError), "< 0.1 %");
  return 0;
}

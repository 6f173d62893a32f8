// The Windows edition (warbalon.exe, named by WARBALON_WINDOWS_EXE) under wine in a
// pseudo-terminal, beside the Linux build at the same fixed time of day: the same keys give
// the same screens. scripts/windows test runs it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "menu_driver.h"
#include "platform/speaker.h"
#include "pty_screen.h"
#include "screen/renderer.h"
#include "tone_capture.h"
#include "wine_launcher.h"

namespace {

const std::string kLinux = WARBALON_BINARY;

// A PC colour from what the terminal was told: the Linux build's 256-colour palette, or the
// sixteen ANSI colours that wine's console uses (red and blue the other way round from the
// PC's order).
int PcColour(int index, int otherwise) {
  if (index < 0) return otherwise;
  if (index < 16) return (index & 8) | (index & 2) | (index & 1) << 2 | (index & 4) >> 2;
  for (int c = 0; c < 16; ++c)
    if (screen::Renderer::xterm256Index(c) == index) return c;
  return otherwise;
}

// Characters everywhere; colours where wine's terminal output gave a cell colours of its own:
// it leaves some cells in a grey foreground, and after some colour changes others on the
// terminal's default background, while the console's own cells are right (the console
// tests read them back). Under a blank only the background counts.
::testing::AssertionResult SameScreen(const PtyScreen& linux, const PtyScreen& windows) {
  int differing = 0;
  std::string first;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      ScreenCell l = linux.cell(c, r), w = windows.cell(c, r);
      bool same = (l.ch ? l.ch : U' ') == (w.ch ? w.ch : U' ');
      int wfg = PcColour(w.fg, 7);
      // A blank shows no foreground.
      bool blank = l.ch == U' ' || l.ch == 0;
      if (same && wfg != 7 && w.bg >= 0)
        same = (blank || wfg == PcColour(l.fg, 7)) && PcColour(w.bg, 0) == PcColour(l.bg, 0);
      if (!same && differing++ < 6)
        first += "\n  column " + std::to_string(c) + ", row " + std::to_string(r) + ": U+" +
                 std::to_string(uint32_t(l.ch)) + " in " + std::to_string(l.fg) + " on " +
                 std::to_string(l.bg) + ", wine's U+" + std::to_string(uint32_t(w.ch)) + " in " +
                 std::to_string(w.fg) + " on " + std::to_string(w.bg);
    }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " cells differ:" << first << "\nLinux:\n"
                                       << linux.screenText() << "\nWindows:\n"
                                       << windows.screenText();
}

TEST(WindowsEdition, TheSameKeysGiveTheSameScreensAsOnLinux) {
  std::string exe = WindowsExe();
  if (exe.empty()) GTEST_SKIP() << "WARBALON_WINDOWS_EXE names no program";
  PtyScreen linux, windows;
  linux.start(kLinux, {});
  // Wine reads the help file from the current folder, as the Linux build does here.
  windows.start(WineLauncher(exe), {}, FolderOf(exe));
  struct Step {
    const char* what;
    std::string keys;
    int row;
    std::string text;
  };
  // F10 rather than Esc leaves the dialogs: wine's terminal input holds a lone Esc back.
  const Step steps[] = {
      {"the title window", "", 6, "Warbalon"},
      {"the main menu", "\r", 5, "Main Menu"},
      {"a move down", "\x1b[B", 25, "Select Birds to call."},
      {"the bird list", "\r", 6, "Select Birds/Butterflies"},
      {"a name tagged", " \x1b[B", 6, "Select Birds/Butterflies"},
      {"back in the menu", "\x1b[21~", 25, "Select Birds to call."},
      {"the options dialog", "\x1b[A\r", 25, ""},
      {"the menu again", "\x1b[21~", 25, "Set Warbalon's Parameters"},
      {"the help viewer", "\x1bOP", 25, ""},
      {"a help page", "\r", 25, ""},
      {"the menu after Quit's move", "\x1b[21~\x1b[21~\x1b[F", 25, ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    linux.send(step.keys);
    windows.send(step.keys);
    if (!step.text.empty()) {
      ASSERT_TRUE(linux.waitForText(step.row, step.text));
    }
    // The Linux build has drawn all it will for these keys (an Esc waits to tell itself from
    // a key); wine is given its time to catch up.
    linux.settle(600);
    windows.waitFor([&] { return bool(SameScreen(linux, windows)); }, 15000);
    EXPECT_TRUE(SameScreen(linux, windows));
  }
}

TEST(WindowsEdition, HelpAndVersionAnswerThroughAPipe) {
  std::string exe = WindowsExe();
  if (exe.empty()) GTEST_SKIP() << "WARBALON_WINDOWS_EXE names no program";
  int status;
  EXPECT_EQ(RunUnderWine(exe, "--version", status), "warbalon " WARBALON_VERSION "\r\n");
  EXPECT_EQ(status, 0);
  std::string help = RunUnderWine(exe, "--help", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(help.rfind("Usage: warbalon [--sound=device|off] [--help | --version]\r\n", 0), 0u)
      << help;
  EXPECT_NE(help.find("WARBALON_SOUND"), std::string::npos);
  EXPECT_NE(help.find("Warbalon.HLP"), std::string::npos);
  // No PC speaker on Windows, and no unknown word: refused before the screen.
  for (const char* refused : {"--sound=speaker", "--sound=loud"}) {
    RunUnderWine(exe, refused, status);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << refused;
  }
}

// Wine plays waveOut through ALSA's default device, here a WAV file: the tones of a calling
// run come out as the Linux edition's do, drawn from the same seeds, once the few hundredths
// of silence that wine may put between chunks are taken out.
TEST(WindowsEdition, TheCalledTonesSoundAsDrawn) {
  std::string exe = WindowsExe();
  if (exe.empty()) GTEST_SKIP() << "WARBALON_WINDOWS_EXE names no program";
  std::string wav = "/tmp/warbalon-wine-capture-" + std::to_string(getpid()) + ".wav";
  PtyScreen s;
  s.fixedTimeOfDay = false;
  s.start(WineLauncher(exe),
          {"ALSA_CONFIG_PATH=" WARBALON_CAPTURE_CONFIG, "WARBALON_CAPTURE=" + wav, "TZ=UTC"},
          FolderOf(exe));
  ASSERT_TRUE(s.waitForText(6, "Warbalon", 30000)) << "wine starts";
  ASSERT_TRUE(ToMenu(s));
  ASSERT_TRUE(AnnoyOff(s, "5"));
  ASSERT_TRUE(TagFirstBirds(s, 1));
  int64_t from = UnixNow() - 1;
  ASSERT_TRUE(StartCalling(s));
  int64_t to = UnixNow() + 1;
  ASSERT_TRUE(s.waitFor([&] { return s.row(7).find("Now Calling") == std::string::npos; }, 25000));
  s.settle(600);
  s.send("\x1b[F\r");  // Quit
  s.waitExit(10000);

  Capture c;
  ASSERT_TRUE(ReadWav(wav, c)) << wav;
  // The wave touches 0 only a sample at a time (a tone's first, now and then a crossing): a
  // short run of zeros inside the sound is a gap that wine put in, taken out again so that the
  // tones stand where they were drawn.
  std::vector<int16_t> kept;
  size_t gaps = 0;
  const std::vector<int16_t>& in = c.samples;
  for (size_t i = 0; i < in.size();) {
    if (in[i] != 0) {
      kept.push_back(in[i++]);
      continue;
    }
    size_t j = i;
    while (j < in.size() && in[j] == 0) ++j;
    if (i > 0 && j < in.size() && j - i >= 16 && j - i < c.rate / 10) {
      ++gaps;
    } else {
      kept.insert(kept.end(), j - i, 0);
    }
    i = j;
  }
  c.samples = std::move(kept);
  std::printf("%zu gaps of wine's taken out\n", gaps);
  std::vector<NameCheck> names = CheckRun(c, SeedsBetween(from, to), 5);
  ASSERT_EQ(names.size(), 1u);
  ASSERT_TRUE(names[0].found) << "the sound matches the draws of a seed from the time of day";
  int measured = 0;
  for (const ToneCheck& t : names[0].tones) {
    std::printf("tone %4u Hz %4u ms: measured %8.2f Hz %9.3f ms\n", t.hz, t.lengthMs, t.measuredHz,
                t.measuredMs);
    if (t.hz > 18 && t.measuredHz > 0) {
      EXPECT_NEAR(t.measuredHz / platform::PcTimerHz(t.hz), 1.0, 0.001);
      if (t.measuredMs >= 0) {
        EXPECT_NEAR(t.measuredMs, t.lengthMs, 1.0);
      }
      ++measured;
    }
  }
  EXPECT_GE(measured, 3) << "most tones measured";
  if (!HasFailure()) std::remove(wav.c_str());
}

// Without a sound device (none there, or ALSA itself without its configuration under wine)
// waveOut cannot open or fails: the run looks and lasts the same, silently, and Quit ends at
// once.
TEST(WindowsEdition, WithoutASoundDeviceTheRunKeepsItsTime) {
  std::string exe = WindowsExe();
  if (exe.empty()) GTEST_SKIP() << "WARBALON_WINDOWS_EXE names no program";
  std::string config = FolderOf(exe) + "/no-sound.asoundrc";
  std::ofstream(config) << "pcm.!default { type hw card 99 }\n";
  for (const std::string& path : {config, FolderOf(exe) + "/no-such-folder/asound.conf"}) {
    SCOPED_TRACE(path);
    PtyScreen s;
    s.start(WineLauncher(exe), {"ALSA_CONFIG_PATH=" + path}, FolderOf(exe));
    ASSERT_TRUE(s.waitForText(6, "Warbalon", 30000)) << "wine starts";
    ASSERT_TRUE(ToMenu(s));
    ASSERT_TRUE(AnnoyOff(s, "5"));
    ASSERT_TRUE(TagFirstBirds(s, 1));
    ASSERT_TRUE(StartCalling(s));
    auto from = std::chrono::steady_clock::now();
    ASSERT_TRUE(
        s.waitFor([&] { return s.row(7).find("Now Calling") == std::string::npos; }, 25000));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    // Five tones of 0.8 to 1.2 s each.
    EXPECT_GE(seconds, 3.9);
    EXPECT_LE(seconds, 6.5);
    s.settle(300);
    s.send("\x1b[F\r");  // Quit
    from = std::chrono::steady_clock::now();
    EXPECT_EQ(s.waitExit(10000), 0);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    EXPECT_LT(seconds, 3.0) << "Quit was held up";
  }
}

}  // namespace

// The real speaker: a calling run played into a WAV file through ALSA, then measured.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "menu_driver.h"
#include "pty_screen.h"
#include "tone_capture.h"

namespace {

TEST(Sound, TheCalledTonesSoundAsDrawnAtThePcTimersFrequencies) {
  std::string wav = "/tmp/warbalon-capture-" + std::to_string(getpid()) + ".wav";
  PtyScreen s;
  s.start(WARBALON_BINARY,
          {"ALSA_CONFIG_PATH=" WARBALON_CAPTURE_CONFIG, "WARBALON_CAPTURE=" + wav, "TZ=UTC"});
  ASSERT_TRUE(ToMenu(s));
  ASSERT_TRUE(AnnoyOff(s, "5"));  // and call duration 5
  // Tag Bluejay.
  s.send("\x1b[B");
  ASSERT_TRUE(s.waitForText(25, "Select Birds"));
  ASSERT_TRUE(ChooseLine(s, [&] { return s.row(6).find("Select Birds/") != std::string::npos; }));
  s.send(" \x1b[21~");
  ASSERT_TRUE(s.waitFor([&] { return s.row(6).find("Select Birds/") == std::string::npos; }));
  // Call it: five tones of 0.8 to 1.2 s.
  s.send("\x1b[B");
  ASSERT_TRUE(s.waitForText(25, "Call 'dem birds!"));
  int64_t from = UnixNow() - 1;
  ASSERT_TRUE(ChooseLine(s, [&] { return s.row(7).find("Now Calling the") != std::string::npos; }));
  int64_t to = UnixNow() + 1;
  EXPECT_NE(s.row(8).find("Bluejay"), std::string::npos);
  ASSERT_TRUE(s.waitFor([&] { return s.row(7).find("Now Calling") == std::string::npos; }, 25000));
  s.settle(300);  // the sound runs a few hundredths behind the screen
  s.signal(SIGTERM);
  s.waitExit();

  Capture c;
  ASSERT_TRUE(ReadWav(wav, c));
  EXPECT_EQ(c.rate, 48000u);
  std::vector<NameCheck> names = CheckRun(c, SeedsBetween(from, to), 5);
  ASSERT_EQ(names.size(), 1u);
  ASSERT_TRUE(names[0].found) << "the sound matches the draws of a seed from the time of day";
  RunFigures f = Figures(names);
  EXPECT_EQ(f.tones, 5);
  EXPECT_LT(f.worstLengthErrorMs, 0.5);
  // The PC timer's frequency for each drawn tone, and nothing folded back into it.
  EXPECT_LT(f.worstFrequencyError, 1e-4);
  EXPECT_GE(f.worstOffHarmonicDb, 60);
  if (HasFailure())
    for (const ToneCheck& t : names[0].tones)
      std::printf("tone %4u Hz %4u ms: measured %8.3f Hz %9.3f ms, %5.1f dB clean\n", t.hz,
                  t.lengthMs, t.measuredHz, t.measuredMs, t.offHarmonicDb);
  if (!HasFailure()) std::remove(wav.c_str());
}

// Stopped in the middle of a run and continued, the sound goes on with the program: what is
// already past is skipped, not played late, so the device is let go soon after the run.
TEST(Sound, AfterAStopTheSoundDoesNotLagBehind) {
  std::string wav = "/tmp/warbalon-lag-" + std::to_string(getpid()) + ".wav";
  PtyScreen s;
  s.start(WARBALON_BINARY,
          {"ALSA_CONFIG_PATH=" WARBALON_CAPTURE_CONFIG, "WARBALON_CAPTURE=" + wav});
  ASSERT_TRUE(ToMenu(s));
  ASSERT_TRUE(AnnoyOff(s, "5"));
  ASSERT_TRUE(TagFirstBirds(s, 1));
  ASSERT_TRUE(StartCalling(s));
  ASSERT_TRUE(s.waitFor([&] { return s.holds(wav); }, 1000));
  s.settle(500);  // in the middle of the first tone
  s.signal(SIGSTOP);
  ASSERT_TRUE(s.waitFor([&] { return s.stopped(); }, 2000));
  usleep(3'000'000);
  s.signal(SIGCONT);
  // The continue repaints the screen: the window is seen again before its end is awaited.
  ASSERT_TRUE(s.waitFor([&] { return s.row(7).find("Now Calling") != std::string::npos; }, 2000));
  s.settle(200);
  ASSERT_TRUE(s.waitFor([&] { return s.row(7).find("Now Calling") == std::string::npos; }, 20000));
  EXPECT_TRUE(s.waitFor([&] { return !s.holds(wav); }, 1000))
      << "the device still plays a second after the run: the stop's backlog";
  std::remove(wav.c_str());
}

}  // namespace

// The sound device's wave: the PC timer's frequencies, nothing folded back, the level and the
// lengths as before.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/tone_queue.h"
#include "tone_measure.h"

namespace {

constexpr unsigned kRate = 48000;

// A tone of hz from frame 0 to frame frames, and silence after it.
std::vector<int16_t> Play(unsigned hz, int64_t frames, int64_t total) {
  platform::SquareWave wave(kRate);
  std::deque<platform::ToneQueue::Change> due{{hz, 0}, {0, wave.framesToUs(frames)}};
  std::vector<int16_t> out;
  wave.fill(out, 0, total, 0, due);
  return out;
}

TEST(SquareWave, ThePcTimerDividesItsClock) {
  struct Case {
    unsigned hz;
    unsigned divisor;
  };
  for (Case c : {Case{19, 62799}, {41, 29101}, {440, 2711}, {999, 1194}, {2000, 596}}) {
    EXPECT_EQ(platform::PcTimerDivisor(c.hz), c.divisor) << c.hz;
    EXPECT_DOUBLE_EQ(platform::PcTimerHz(c.hz), 1193182.0 / c.divisor) << c.hz;
  }
  EXPECT_EQ(platform::PcTimerHz(18), 0);
  EXPECT_EQ(platform::PcTimerHz(0), 0);
}

// Every calling tone and the beep: the strongest component that is not a harmonic of the
// tone lies 60 dB or more under its fundamental, which has the level of a square of +-6000.
TEST(SquareWave, NothingFoldsBackIntoEveryCallingToneAndTheBeep) {
  const double square = 4 / std::numbers::pi * platform::SquareWave::kLevel;
  double worstDb = 1e9;
  unsigned worstHz = 0;
  std::vector<unsigned> tones;
  for (unsigned hz = 19; hz <= 999; ++hz) tones.push_back(hz);
  tones.push_back(2000);
  for (unsigned hz : tones) {
    std::vector<int16_t> s = Play(hz, 36000, 36000);
    ToneSpectrum m = MeasureTone(s, 1000, kRate, platform::PcTimerHz(hz));
    if (m.offHarmonicDb < worstDb) {
      worstDb = m.offHarmonicDb;
      worstHz = hz;
    }
    ASSERT_GE(m.offHarmonicDb, 60) << hz << " Hz: " << m.offHarmonicHz << " Hz";
    ASSERT_NEAR(20 * std::log10(m.fundamental / square), 0, 0.1) << hz << " Hz: the level";
  }
  RecordProperty("worst_off_harmonic_db",
                 std::to_string(worstDb) + " at " + std::to_string(worstHz));
}

// A tone fills exactly its frames and starts at the beginning of a cycle (rising through 0);
// the silence after it is exact.
TEST(SquareWave, ATonesLengthIsExactInFrames) {
  for (unsigned hz : {19u, 441u, 999u}) {
    std::vector<int16_t> s = Play(hz, 40000, 41000);
    EXPECT_EQ(s[0], 0) << hz;
    EXPECT_GT(s[1], 0) << hz;
    EXPECT_NE(s[39999], 0) << hz;
    for (size_t i = 40000; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << hz << " at " << i;
  }
}

}  // namespace

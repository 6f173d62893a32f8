// Reads a captured sound file and measures the tones of a calling run against what the run
// drew: each name's tones come from a seed made from the time of day, found by trying every
// hundredth of a second in a window of time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Capture {
  unsigned rate = 48000;
  std::vector<int16_t> samples;
};
bool ReadWav(const std::string& path, Capture& out);

// What a listener hears of each tone: its frequency, its start and length, and how clean it
// is, from the captured wave alone.
struct ToneCheck {
  unsigned hz;           // drawn frequency (18 or less: a silence)
  unsigned lengthMs;     // drawn length
  double measuredHz;     // 0 for a silence, or where it could not be measured
  double measuredMs;     // -1 where the tone's start could not be seen
  double offHarmonicDb;  // the strongest component not of the tone, under its fundamental
};

struct NameCheck {
  bool found = false;
  uint32_t seed = 0;
  std::vector<ToneCheck> tones;
  int64_t firstSample = 0;  // where the name's first sound starts
};

// What a name's seed draws: each tone's frequency (18 or less: a silence) and length.
struct DrawnTone {
  unsigned hz, ms;
};
std::vector<DrawnTone> DrawnTones(uint32_t seed, int n);

// Time of day (hour, minute, second, hundredths) as the program seeds from it.
uint32_t SeedFor(int hour, int minute, int second, int hundredths);
// The wall clock in whole seconds since 1970, to bracket a run's seeds with.
int64_t UnixNow();
// Seeds for every hundredth from one UTC wall-clock second to another.
std::vector<uint32_t> SeedsBetween(int64_t fromUnixSeconds, int64_t toUnixSeconds);

// Splits the capture into names at silences longer than two seconds and checks each one.
std::vector<NameCheck> CheckRun(const Capture& c, const std::vector<uint32_t>& seeds,
                                int tonesPerName);

struct RunFigures {
  int tones = 0;
  double worstLengthErrorMs = 0;
  double worstFrequencyError = 0;  // relative to the PC timer's frequency for the tone
  double worstOffHarmonicDb = 400;
};
RunFigures Figures(const std::vector<NameCheck>& names);

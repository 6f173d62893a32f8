// What a listener hears of a tone, from its samples: how far under its fundamental the
// strongest component lies that is not one of its harmonics, and the fundamental's level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ToneSpectrum {
  double fundamental = 0;    // the fundamental's amplitude, in sample units
  double offHarmonicDb = 0;  // the strongest other component, in dB under the fundamental
  double offHarmonicHz = 0;  // where it is
};

// Measures samples[from, from + 32768) (0.68 s at 48 kHz) of a tone of hz.
ToneSpectrum MeasureTone(const std::vector<int16_t>& samples, size_t from, unsigned rate,
                         double hz);

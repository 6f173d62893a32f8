#include "tone_measure.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "platform/tone_queue.h"

namespace {

constexpr size_t kPoints = 32768;

}  // namespace

ToneSpectrum MeasureTone(const std::vector<int16_t>& samples, size_t from, unsigned rate,
                         double hz) {
  // A four-term Blackman-Harris window: its side lobes are 92 dB down, so leakage from the
  // harmonics cannot pass for a component between them.
  std::vector<std::complex<double>> a(kPoints);
  double gain = 0;
  // The fundamental at its very frequency, not at the nearest bin.
  std::complex<double> at(0, 0);
  for (size_t i = 0; i < kPoints; ++i) {
    const double x = 2 * std::numbers::pi * double(i) / double(kPoints);
    const double w =
        0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
    gain += w;
    a[i] = from + i < samples.size() ? w * samples[from + i] : 0;
    at += a[i] * std::polar(1.0, -2 * std::numbers::pi * hz * double(i) / double(rate));
  }
  platform::Fft(a, -1);
  const double bin = double(rate) / double(kPoints);
  auto level = [&](size_t k) { return 2 * std::abs(a[k]) / gain; };
  ToneSpectrum s;
  s.fundamental = 2 * std::abs(at) / gain;
  // Everything more than six bins from a harmonic (and from nothing, the lowest bins) counts.
  double worst = 0;
  for (size_t k = 6; k < kPoints / 2; ++k) {
    const double f = double(k) * bin;
    const double nearest = std::max(1.0, std::round(f / hz)) * hz;
    if (std::fabs(f - nearest) <= 6 * bin) continue;
    if (level(k) > worst) {
      worst = level(k);
      s.offHarmonicHz = f;
    }
  }
  s.offHarmonicDb = worst > 0 ? 20 * std::log10(s.fundamental / worst) : 400;
  return s;
}

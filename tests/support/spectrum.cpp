#include "spectrum.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr size_t kPoints = 32768;

void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2 * std::numbers::pi / double(len);
    const std::complex<double> w(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> z(1, 0);
      for (size_t k = 0; k < len / 2; ++k) {
        std::complex<double> u = a[i + k], v = a[i + k + len / 2] * z;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        z *= w;
      }
    }
  }
}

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
  Fft(a);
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

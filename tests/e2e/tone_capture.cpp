#include "tone_capture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/speaker.h"
#include "tone_measure.h"

namespace {

struct Draw {
  unsigned hz, ms;
};

std::vector<Draw> Draws(uint32_t seed, int n) {
  auto next = [&](unsigned mod) {
    seed = seed * 134775813u + 1u;
    return (seed >> 16) % mod;
  };
  std::vector<Draw> d;
  for (int i = 0; i < n; ++i) {
    unsigned hz = next(1000);
    d.push_back({hz, 800 + next(400)});
  }
  return d;
}

// Where the wave rises and falls through zero in [from, to), in samples, between the samples
// on either side: what a listener's ear locks on, whatever the wave's shape.
void Edges(const Capture& c, int64_t from, int64_t to, std::vector<double>& rising,
           std::vector<double>& falling) {
  for (int64_t i = std::max<int64_t>(from, 1); i < to && i < int64_t(c.samples.size()); ++i) {
    double a = c.samples[size_t(i - 1)], b = c.samples[size_t(i)];
    if (b > 0 && a <= 0) rising.push_back(double(i - 1) + -a / (b - a));
    if (b < 0 && a >= 0) falling.push_back(double(i - 1) + a / (a - b));
  }
}

// The frequency from the rising crossings: each numbered by the typical spacing from the first,
// and the period fitted through them, so that a stray crossing (a splice, a click) is left out
// rather than counted.
double HzFromEdges(const std::vector<double>& rising, unsigned rate) {
  if (rising.size() < 3) return 0;
  std::vector<double> gaps;
  for (size_t i = 1; i < rising.size(); ++i) gaps.push_back(rising[i] - rising[i - 1]);
  std::nth_element(gaps.begin(), gaps.begin() + long(gaps.size() / 2), gaps.end());
  const double typical = gaps[gaps.size() / 2];
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (double t : rising) {
    const double m = std::round((t - rising[0]) / typical);
    if (std::fabs(t - rising[0] - m * typical) > typical / 4) continue;
    n += 1;
    sx += m;
    sy += t;
    sxx += m * m;
    sxy += m * t;
  }
  const double d = n * sxx - sx * sx;
  return d > 0 ? rate * d / (n * sxy - sx * sy) : 0;
}

// A tone that starts at the beginning of a cycle (after silence) at sample S with period P rises
// through zero at S + m P and falls at S + (m - 0.5) P: S from the first crossings.
double StartFromEdges(const std::vector<double>& falling, const std::vector<double>& rising,
                      int64_t roughStart, double period) {
  double sum = 0;
  int n = 0;
  for (double t : falling) {
    double m = std::round((t - double(roughStart)) / period + 0.5);
    sum += t - (m - 0.5) * period;
    if (++n >= 40) break;
  }
  int k = 0;
  for (double t : rising) {
    double m = std::round((t - double(roughStart)) / period);
    if (m < 1) continue;
    sum += t - m * period;
    ++n;
    if (++k >= 40) break;
  }
  return n ? sum / n : double(roughStart);
}

// Where a wave of period p, rising through zero at the crossings given, stands at sample 0, in
// samples (each crossing numbered by p from the first).
double Anchor(const std::vector<double>& rising, double p) {
  double sum = 0;
  for (double t : rising) sum += t - rising[0] - std::round((t - rising[0]) / p) * p;
  return rising[0] + sum / double(rising.size());
}

// A tone right after another goes on from where the wave stands, as the PC's timer does: the
// change is where the two tones' phases meet, (S - a1) / p1 = (S - a2) / p2 modulo whole
// cycles; of those moments (one a beat apart) the one nearest where it was expected. Each
// tone's crossings are taken clear of the change.
double StartFromPhase(const Capture& c, int64_t before, int64_t expected, int64_t after, double p1,
                      double p2) {
  const int64_t clear = c.rate / 200;
  std::vector<double> r1, r2, unused;
  Edges(c, std::max(before, expected - clear - 40 * int64_t(p1 + 1)), expected - clear, r1, unused);
  Edges(c, expected + clear, std::min(after, expected + clear + 40 * int64_t(p2 + 1)), r2, unused);
  const double d = 1 / p1 - 1 / p2;
  if (r1.size() < 2 || r2.size() < 2 || std::fabs(d) < 1e-7) return double(expected);
  const double k = Anchor(r1, p1) / p1 - Anchor(r2, p2) / p2;
  const double m = std::round(double(expected) * d - k);
  return (m + k) / d;
}

NameCheck CheckName(const Capture& c, int64_t a, int64_t b, const std::vector<uint32_t>& seeds,
                    int tonesPerName) {
  const double perMs = c.rate / 1000.0;
  NameCheck best;
  for (uint32_t seed : seeds) {
    std::vector<Draw> d = Draws(seed, tonesPerName);
    int first = -1, last = -1;
    for (int i = 0; i < tonesPerName; ++i)
      if (d[size_t(i)].hz > 18) {
        if (first < 0) first = i;
        last = i;
      }
    if (first < 0) continue;
    double span = 0;
    for (int i = first; i <= last; ++i) span += d[size_t(i)].ms;
    // Near enough in length to be this name: the exact lengths are what gets measured.
    if (std::fabs(span * perMs - double(b - a)) > 100 * perMs) continue;
    // The first three sounds' frequencies must match closely.
    int matched = 0, audible = 0;
    for (int i = first; i <= last; ++i) audible += d[size_t(i)].hz > 18;
    double t0 = double(a);
    for (int i = first; i <= last && matched < 3; ++i) {
      int64_t s0 = int64_t(t0) + 20, e0 = int64_t(t0 + d[size_t(i)].ms * perMs) - 20;
      t0 += d[size_t(i)].ms * perMs;
      if (d[size_t(i)].hz <= 18) continue;
      std::vector<double> rise, fall;
      Edges(c, s0, e0, rise, fall);
      if (rise.size() < 2) break;
      const double want = platform::PcTimerHz(d[size_t(i)].hz);
      if (std::fabs(HzFromEdges(rise, c.rate) - want) > 0.002 * want) break;
      ++matched;
    }
    if (matched < std::min(3, audible)) continue;

    best.found = true;
    best.seed = seed;
    best.firstSample = a;
    // Expected starts, from the first sound on.
    std::vector<double> start(size_t(tonesPerName) + 1, 0);
    double t = double(a);
    for (int i = 0; i < first; ++i) start[size_t(i)] = -1;
    for (int i = first; i < tonesPerName; ++i) {
      start[size_t(i)] = t;
      t += d[size_t(i)].ms * perMs;
    }
    start[size_t(tonesPerName)] = t;
    // Measured starts and frequencies.
    std::vector<double> measured(size_t(tonesPerName) + 1, -1);
    std::vector<double> hzs(size_t(tonesPerName), 0), clean(size_t(tonesPerName), 400);
    for (int i = first; i < tonesPerName; ++i) {
      int64_t s = int64_t(start[size_t(i)]), e = int64_t(start[size_t(i) + 1]);
      if (d[size_t(i)].hz > 18) {
        std::vector<double> r, f;
        Edges(c, s + 2, e - 2, r, f);
        const double hz = platform::PcTimerHz(d[size_t(i)].hz);
        if (i == first)
          measured[size_t(i)] = double(a);
        else if (d[size_t(i) - 1].hz > 18)
          measured[size_t(i)] =
              StartFromPhase(c, int64_t(start[size_t(i) - 1]), s, e,
                             c.rate / platform::PcTimerHz(d[size_t(i) - 1].hz), c.rate / hz);
        else
          measured[size_t(i)] = StartFromEdges(f, r, s, c.rate / hz);
        hzs[size_t(i)] = HzFromEdges(r, c.rate);
        // The middle of the tone, clear of its ends.
        if (e - s > 34000)
          clean[size_t(i)] = MeasureTone(c.samples, size_t(s + 600), c.rate, hz).offHarmonicDb;
      } else if (i > first && d[size_t(i) - 1].hz > 18) {
        // A silence starts at the first silent sample after the sound before it: where a run
        // of zeros begins (the wave itself touches 0 only a sample at a time).
        auto quiet = [&](int64_t k) {
          for (int64_t q = k; q < k + 16 && q < int64_t(c.samples.size()); ++q)
            if (c.samples[size_t(q)] != 0) return false;
          return true;
        };
        int64_t z = s - 50;
        while (z < e && !quiet(z)) ++z;
        while (z > s - 50 && c.samples[size_t(z) - 1] == 0) --z;
        measured[size_t(i)] = double(z);
      }
    }
    // The capture ends each name at its last sound: a silence after it has no end to see.
    measured[size_t(tonesPerName)] = last == tonesPerName - 1 ? double(b) : -1;
    if (last < tonesPerName - 1) measured[size_t(last) + 1] = double(b);
    for (int i = 0; i < tonesPerName; ++i) {
      ToneCheck tc{d[size_t(i)].hz, d[size_t(i)].ms, hzs[size_t(i)], -1, clean[size_t(i)]};
      if (i >= first && measured[size_t(i)] >= 0 && measured[size_t(i) + 1] >= 0)
        tc.measuredMs = (measured[size_t(i) + 1] - measured[size_t(i)]) / perMs;
      best.tones.push_back(tc);
    }
    return best;
  }
  return best;
}

}  // namespace

std::vector<DrawnTone> DrawnTones(uint32_t seed, int n) {
  std::vector<DrawnTone> out;
  for (const Draw& d : Draws(seed, n)) out.push_back({d.hz, d.ms});
  return out;
}

bool ReadWav(const std::string& path, Capture& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 44 || std::memcmp(data.data(), "RIFF", 4) != 0) return false;
  uint32_t rate;
  std::memcpy(&rate, data.data() + 24, 4);
  out.rate = rate;
  size_t pos = 12;
  while (pos + 8 <= data.size()) {
    if (std::memcmp(data.data() + pos, "data", 4) == 0) {
      pos += 8;
      size_t n = (data.size() - pos) / 2;
      out.samples.resize(n);
      std::memcpy(out.samples.data(), data.data() + pos, n * 2);
      return true;
    }
    uint32_t len;
    std::memcpy(&len, data.data() + pos + 4, 4);
    pos += 8 + len;
  }
  return false;
}

uint32_t SeedFor(int hour, int minute, int second, int hundredths) {
  uint32_t cx = uint32_t(hour) << 8 | uint32_t(minute);
  uint32_t dx = uint32_t(second) << 8 | uint32_t(hundredths);
  return dx << 16 | cx;
}

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::vector<uint32_t> SeedsBetween(int64_t from, int64_t to) {
  std::vector<uint32_t> seeds;
  for (int64_t s = from; s <= to; ++s) {
    time_t tt = time_t(s);
    tm utc{};
    gmtime_r(&tt, &utc);
    for (int cs = 0; cs < 100; ++cs)
      seeds.push_back(SeedFor(utc.tm_hour, utc.tm_min, utc.tm_sec, cs));
  }
  return seeds;
}

std::vector<NameCheck> CheckRun(const Capture& c, const std::vector<uint32_t>& seeds,
                                int tonesPerName) {
  std::vector<NameCheck> names;
  const int64_t gap = 2 * int64_t(c.rate);
  int64_t n = int64_t(c.samples.size());
  int64_t i = 0;
  while (i < n) {
    while (i < n && c.samples[size_t(i)] == 0) ++i;
    if (i >= n) break;
    int64_t a = i, lastSound = i, zeros = 0;
    for (; i < n; ++i) {
      if (c.samples[size_t(i)] != 0) {
        lastSound = i;
        zeros = 0;
      } else if (++zeros > gap) {
        break;
      }
    }
    names.push_back(CheckName(c, a, lastSound + 1, seeds, tonesPerName));
  }
  return names;
}

RunFigures Figures(const std::vector<NameCheck>& names) {
  RunFigures f;
  for (const NameCheck& n : names)
    for (const ToneCheck& t : n.tones) {
      ++f.tones;
      if (t.measuredMs >= 0)
        f.worstLengthErrorMs = std::max(f.worstLengthErrorMs, std::fabs(t.measuredMs - t.lengthMs));
      if (t.hz > 18 && t.measuredHz > 0) {
        const double want = platform::PcTimerHz(t.hz);
        f.worstFrequencyError =
            std::max(f.worstFrequencyError, std::fabs(t.measuredHz - want) / want);
      }
      f.worstOffHarmonicDb = std::min(f.worstOffHarmonicDb, t.offHarmonicDb);
    }
  return f;
}

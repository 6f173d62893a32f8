/*
 * Carries time-stamped tone changes from the program's thread to a writer thread and turns them
 * into 16-bit samples. The program's side appends changes and marks runs under the queue's mutex,
 * then signals its one condition variable. The writer waits for sound, then chunk by chunk moves
 * the due changes into a deque of its own, so that SquareWave can make the samples from them
 * without the lock. Setting quit ends the writer's waits, and finish() answers endWriter().
 */
#include "platform/tone_queue.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <numbers>

#include "platform/clock.h"

namespace platform {

bool ToneQueue::waitForSound(int64_t leadUs, int64_t& streamStartUs) {
  std::unique_lock<std::mutex> lock(mutex);
  wake.wait(lock, [&] { return quit || inRun || !changes.empty(); });
  if (quit) return false;
  streamStartUs = (changes.empty() ? MonotonicUs() : changes.front().atUs) - leadUs;
  // A run with its first change stamped ahead starts the stream from now; a change already past
  // keeps its earlier start.
  if (inRun) streamStartUs = std::min(streamStartUs, MonotonicUs() - leadUs);
  return true;
}

bool ToneQueue::dropBurst() {
  std::unique_lock<std::mutex> lock(mutex);
  changes.clear();
  wake.wait(lock, [&] { return quit || !inRun; });
  // Changes queued while the run went on belong to the dropped burst too.
  changes.clear();
  return !quit;
}

// The caller holds the mutex. A change stamped exactly chunkEndUs stays queued for the next chunk.
ToneQueue::Chunk ToneQueue::takeDue(int64_t chunkEndUs, int64_t lastChangeUs, bool sounding,
                                    int64_t tailUs, std::deque<Change>& due) {
  if (quit) return Chunk::Quit;
  while (!changes.empty() && changes.front().atUs < chunkEndUs) {
    due.push_back(changes.front());
    changes.pop_front();
  }
  // During a run the quiet time is zero, so a run never ends the stream. With the last change at
  // 1,000,000, the run's end at 1,200,000 and a tail of 500,000, it is over once a chunk ends past
  // 1,700,000.
  int64_t quietFrom = std::max(lastChangeUs, inRun ? chunkEndUs : runEndUs);
  if (due.empty() && changes.empty() && !sounding && !inRun && chunkEndUs - quietFrom > tailUs)
    return Chunk::Over;
  return Chunk::Play;
}

void ToneQueue::finish() {
  std::lock_guard<std::mutex> lock(mutex);
  finished = true;
  wake.notify_all();
}

void QueuedSpeaker::start(unsigned hz, int64_t atUs) {
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->changes.push_back({hz, atUs});
  }
  queue_->wake.notify_all();
}

void QueuedSpeaker::stop(int64_t atUs) { start(0, atUs); }

void QueuedSpeaker::beginRun(int64_t) {
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->inRun = true;
  }
  queue_->wake.notify_all();
}

void QueuedSpeaker::endRun(int64_t atUs) {
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->inRun = false;
    queue_->runEndUs = atUs;
  }
  queue_->wake.notify_all();
}

void QueuedSpeaker::endWriter(int64_t waitUs) {
  std::unique_lock<std::mutex> lock(queue_->mutex);
  queue_->quit = true;
  queue_->wake.notify_all();
  // The wait releases the mutex, which the writer needs to reach finish().
  queue_->wake.wait_for(lock, std::chrono::microseconds(waitUs), [&] { return queue_->finished; });
}

void Fft(std::vector<std::complex<double>>& a, int sign) {
  const size_t n = a.size();
  // Puts the elements in bit-reversed order: j counts as i does, but with its bits mirrored (for n
  // = 8, 3 goes with 6). Swapping only when i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = sign * 2 * std::numbers::pi / double(len);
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

void SquareWave::prepare(unsigned hz) {
  tableHz_ = hz;
  const double f = PcTimerHz(hz);
  // The odd harmonics below half the rate, each at 4 / (pi k) of the square's level.
  unsigned top = 1;
  while ((top + 2) * f < rate_ / 2.0) top += 2;
  // Enough points a period that a cubic read between them stays far under the quietest level
  // anyone hears next to the tone.
  size_t n = 2048;
  while (n < size_t(top) * 16) n <<= 1;
  // At a rate of 48000 and f = 100 the top harmonic is 239, which needs 3824 points, so n is 4096.
  std::vector<std::complex<double>> spectrum(n);
  for (unsigned k = 1; k <= top && k < n / 2; k += 2) {
    const double a = 4 / (std::numbers::pi * k);
    // This value and its conjugate at n - k add up to a real sine of height a, starting at zero.
    spectrum[k] = std::complex<double>(0, -a / 2);
    spectrum[n - k] = std::complex<double>(0, a / 2);
  }
  Fft(spectrum, +1);
  table_.resize(n + 3);
  for (size_t i = 0; i < n; ++i) table_[i] = float(spectrum[i].real());
  for (size_t i = 0; i < 3; ++i) table_[n + i] = table_[i];
}

void SquareWave::fill(std::vector<int16_t>& out, int64_t from, int64_t to, int64_t streamStartUs,
                      std::deque<ToneQueue::Change>& due) {
  out.assign(size_t(to - from), 0);
  for (int64_t f = from; f < to; ++f) {
    // Changes that fall on one frame are all taken and the last one counts; one that rounds to
    // frame `to` stays in due.
    while (!due.empty() && usToFrames(due.front().atUs - streamStartUs) <= f) {
      hz_ = due.front().hz;
      phase_ = 0;
      step_ = PcTimerHz(hz_) / rate_;
      // A rest keeps the table, so the same tone after it needs no new one.
      if (hz_ && hz_ != tableHz_) prepare(hz_);
      due.pop_front();
    }
    if (!hz_) continue;
    // Four points around the place, read as a cubic (Catmull-Rom): before point 0 stands the
    // period's last, after its end the guard points repeat its start.
    const size_t n = table_.size() - 3;
    const double at = phase_ * double(n);
    // The phase stays below 1, so i is at most n - 1 and the reads end at n + 1, inside the guard
    // points.
    const size_t i = size_t(at);
    const double t = at - double(i);
    const float p0 = table_[i == 0 ? n - 1 : i - 1], p1 = table_[i], p2 = table_[i + 1],
                p3 = table_[i + 2];
    const double v =
        p1 +
        0.5 * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
    // Even a lone first harmonic, with its peak of 4 / pi, reaches only about 7639, well within 16
    // bits.
    out[size_t(f - from)] = int16_t(std::lround(v * kLevel));
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
}

}  // namespace platform

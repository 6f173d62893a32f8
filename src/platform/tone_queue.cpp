#include "platform/tone_queue.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <numbers>

#include "platform/clock.h"

namespace platform {

bool ToneQueue::waitForSound(int64_t& firstUs) {
  std::unique_lock<std::mutex> lock(mutex);
  wake.wait(lock, [&] { return quit || inRun || !changes.empty(); });
  if (quit) return false;
  firstUs = inRun ? INT64_MIN : changes.front().atUs;
  return true;
}

bool ToneQueue::dropBurst() {
  std::unique_lock<std::mutex> lock(mutex);
  if (!inRun) {
    changes.clear();
  } else {
    // Everything the run hands over goes; a beep after it is a burst of its own.
    wake.wait(lock, [&] { return quit || !inRun; });
    while (!changes.empty() && changes.front().atUs <= runEndUs) changes.pop_front();
  }
  return !quit;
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
  poke();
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

bool QueuedSpeaker::endWriter(int64_t waitUs) {
  std::unique_lock<std::mutex> lock(queue_->mutex);
  queue_->quit = true;
  queue_->wake.notify_all();
  poke();
  return queue_->wake.wait_for(lock, std::chrono::microseconds(waitUs),
                               [&] { return queue_->finished; });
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
    if (!due.empty() && usToFrames(due.front().atUs - streamStartUs) <= f) {
      // Every change that falls on this frame: a stop and the next tone's start at one moment
      // leave no silence between them.
      const bool wasSounding = hz_ != 0;
      while (!due.empty() && usToFrames(due.front().atUs - streamStartUs) <= f) {
        hz_ = due.front().hz;
        due.pop_front();
      }
      // The timer's wave runs on across a new divisor; out of silence it starts a cycle.
      if (!wasSounding) phase_ = 0;
      step_ = PcTimerHz(hz_) / rate_;
      if (hz_ && hz_ != tableHz_) prepare(hz_);
    }
    if (!hz_) continue;
    // Four points around the place, read as a cubic (Catmull-Rom): before point 0 stands the
    // period's last, after its end the guard points repeat its start.
    const size_t n = table_.size() - 3;
    const double at = phase_ * double(n);
    const size_t i = std::min(size_t(at), n - 1);
    const double t = at - double(i);
    const float p0 = table_[i == 0 ? n - 1 : i - 1], p1 = table_[i], p2 = table_[i + 1],
                p3 = table_[i + 2];
    const double v =
        p1 +
        0.5 * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
    out[size_t(f - from)] = int16_t(std::lround(v * kLevel));
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
}

int64_t SoundOutput::nowUs() { return MonotonicUs(); }
void SoundOutput::sleepUntilUs(int64_t us) { SleepUntilMonotonicUs(us); }

namespace {

enum class StreamEnd { Over, Failed, Quit };

// One stream: frame n stands for the moment streamStart + n / rate.
StreamEnd Stream(ToneQueue& queue, SoundOutput& out, const StreamTiming& tm, int64_t streamStart) {
  SquareWave wave(tm.rate);
  std::vector<int16_t> buf;
  std::deque<ToneQueue::Change> due;
  int64_t frame = 0;
  int64_t lastChangeUs = streamStart + tm.leadUs;
  int64_t playStartUs = 0;  // when the device began to play frame 0
  int lateWrites = 0;
  StreamEnd end = StreamEnd::Over;
  for (;;) {
    // Sound follows the program's timeline: a stream that fell behind it (the process was
    // stopped, the device was slow) skips what is already past instead of playing it late.
    const int64_t behindUs = out.nowUs() - tm.marginUs - (streamStart + wave.framesToUs(frame));
    if (frame > 0 && behindUs > tm.leadUs + tm.chunkUs) {
      frame += wave.usToFrames(behindUs);
      out.skipped();
      // The device starts again once a lead is in.
      playStartUs = out.nowUs() + tm.leadUs - wave.framesToUs(frame);
    }
    // A stream begins with the lead, in silence; after that it is paced by the clock: a chunk
    // is made once every change inside it has had time to come.
    const int64_t chunkEnd =
        frame == 0 ? wave.usToFrames(tm.leadUs) : frame + wave.usToFrames(tm.chunkUs);
    if (frame > 0) out.sleepUntilUs(streamStart + wave.framesToUs(chunkEnd) + tm.marginUs);
    const int64_t chunkEndUs = streamStart + wave.framesToUs(chunkEnd);
    {
      std::lock_guard<std::mutex> lock(queue.mutex);
      if (queue.quit) {
        end = StreamEnd::Quit;
        break;
      }
      if (frame > 0) {
        const int64_t lead = playStartUs + wave.framesToUs(frame) - out.nowUs();
        if (lead < 0) ++lateWrites;
        queue.stats.leastLeadUs = std::min(queue.stats.leastLeadUs, lead);
      }
      // A change belongs to the chunk that holds its frame, whatever its microsecond.
      while (!queue.changes.empty() &&
             wave.usToFrames(queue.changes.front().atUs - streamStart) < chunkEnd) {
        due.push_back(queue.changes.front());
        queue.changes.pop_front();
      }
      const int64_t quietFrom = std::max(lastChangeUs, queue.inRun ? chunkEndUs : queue.runEndUs);
      if (due.empty() && queue.changes.empty() && !wave.sounding() && !queue.inRun &&
          chunkEndUs - quietFrom > tm.tailUs)
        break;
    }
    if (!due.empty()) lastChangeUs = due.back().atUs;
    wave.fill(buf, frame, chunkEnd, streamStart, due);
    if (!out.write(buf)) {
      end = StreamEnd::Failed;
      break;
    }
    if (frame == 0) playStartUs = out.nowUs();
    frame = chunkEnd;
  }
  std::lock_guard<std::mutex> lock(queue.mutex);
  queue.stats.underruns += std::max(out.underruns(), lateWrites);
  return end;
}

}  // namespace

void RunSoundWriter(ToneQueue& queue, SoundOutput& out, const StreamTiming& tm) {
  // Nothing sounds: no device, no wake-ups until a change or a run comes.
  int64_t firstUs;
  while (queue.waitForSound(firstUs)) {
    const bool opened = out.open();
    // A device slow to open does not get what passed meanwhile: the stream starts now (the
    // changes before it only set the tone that sounds at its start).
    const int64_t streamStart = std::max(firstUs, out.nowUs()) - tm.leadUs;
    StreamEnd end = opened ? Stream(queue, out, tm, streamStart) : StreamEnd::Failed;
    if (end == StreamEnd::Over) out.drain();
    out.close();
    if (end == StreamEnd::Quit) break;
    // No device, or one that failed: the rest of this run is silent, not a loop of tries.
    if (end == StreamEnd::Failed && !queue.dropBurst()) break;
  }
  queue.finish();
}

}  // namespace platform

// What every speaker with a writer thread shares: the queue of stamped changes the program
// hands over, the square wave made from them, and for a sound card the one loop that turns the
// queue into a stream of samples a fixed while behind the program.
#pragma once

#include <climits>
#include <complex>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/speaker.h"

namespace platform {

// What a sound card's writer has seen, for the benchmark.
struct StreamStats {
  // Writes that came after the device had played all it was given (the device's own count
  // where it reports one, or what a device playing in real time would have run out).
  int underruns = 0;
  // The least sound that was still queued when the next chunk was written (INT64_MAX: none).
  int64_t leastLeadUs = INT64_MAX;
};

// Owned jointly by the speaker and its writer, so that a writer stuck in the device can be
// left behind safely.
struct ToneQueue {
  struct Change {
    unsigned hz;
    int64_t atUs;
  };
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Change> changes;
  bool inRun = false;
  int64_t runEndUs = 0;
  bool quit = false;
  bool finished = false;
  StreamStats stats;

  // The writer: blocks until something is to sound (a change, a run); false when the speaker
  // is going. firstUs is the moment the sound begins: the first change's, or none (INT64_MIN)
  // when a run is on.
  bool waitForSound(int64_t& firstUs);
  // No device: this burst is dropped and the timing is the caller's own; waits for the run to
  // end. False when the speaker is going.
  bool dropBurst();
  // The writer has ended.
  void finish();
};

// The program's side: stamped changes into the queue.
class QueuedSpeaker : public Speaker {
 public:
  void start(unsigned hz, int64_t atUs) override;
  void stop(int64_t atUs) override;
  void beginRun(int64_t atUs) override;
  void endRun(int64_t atUs) override;

 protected:
  explicit QueuedSpeaker(std::shared_ptr<ToneQueue> queue) : queue_(std::move(queue)) {}
  // Tells the writer to end and waits for it this long at most: a device stuck in open or
  // write keeps nobody from exiting. True when it has ended.
  bool endWriter(int64_t waitUs);
  // The writer is told of a change; a writer that does not wait on the queue's condition
  // hears of it here too.
  virtual void poke() {}

  std::shared_ptr<ToneQueue> queue_;
};

// An in-place complex FFT of a power-of-two length, unscaled: sign +1 sums e^{+2 pi i k n / N}
// (from a spectrum to a wave), -1 the other way.
void Fft(std::vector<std::complex<double>>& a, int sign);

// The PC speaker's square wave at the PC timer's frequency, band-limited: one period is made
// once per tone as the sum of the harmonics below half the rate and played from that table, so
// that nothing folds back into tones that are not the tone's own. As the PC's timer, it runs on
// across a change of frequency; a tone after silence starts at the beginning of a cycle.
class SquareWave {
 public:
  explicit SquareWave(unsigned rate) : rate_(rate) {}
  int64_t framesToUs(int64_t frames) const { return frames * 1'000'000 / rate_; }
  // The frame a moment falls on, to the nearest (a moment before the stream's start: <= 0).
  int64_t usToFrames(int64_t us) const {
    return us >= 0 ? (us * rate_ + 500'000) / 1'000'000 : -((-us * rate_ + 500'000) / 1'000'000);
  }
  // Frames [from, to) of a stream whose frame 0 stands for streamStartUs, following the
  // changes due in them (taken from the front of due; every change in due belongs to a frame
  // before to).
  void fill(std::vector<int16_t>& out, int64_t from, int64_t to, int64_t streamStartUs,
            std::deque<ToneQueue::Change>& due);
  bool sounding() const { return hz_ != 0; }
  // The peak of the square the harmonics add up to (the band-limited wave overshoots it).
  static constexpr int16_t kLevel = 6000;

 private:
  void prepare(unsigned hz);

  unsigned rate_;
  unsigned hz_ = 0;
  double phase_ = 0;  // in periods, [0, 1)
  double step_ = 0;   // periods a frame
  unsigned tableHz_ = 0;
  // One period, a power of two long, with three guard points for the interpolation.
  std::vector<float> table_;
};

// A sound card as the stream loop drives it, and the clock it keeps time by.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // False: no device to be had now.
  virtual bool open() = 0;
  // The frames played after those written before; false when the device has failed.
  virtual bool write(const std::vector<int16_t>& frames) = 0;
  // The stream jumped ahead over what was past: what the device still holds may go.
  virtual void skipped() {}
  // What was written plays to its end.
  virtual void drain() = 0;
  virtual void close() = 0;
  // Underruns the device itself counted in this stream.
  virtual int underruns() const { return 0; }
  virtual int64_t nowUs();
  virtual void sleepUntilUs(int64_t us);
};

// How a stream is paced. It runs lead behind the program's changes: a chunk of chunkUs is made
// a margin after its end, so that a caller a few milliseconds late still lands on the exact
// frame, and the lead beyond the chunk and the margin rides out a late writer.
struct StreamTiming {
  unsigned rate;
  int64_t chunkUs;
  int64_t marginUs;
  int64_t leadUs;
  // Silence kept streaming after the last change, outside a run, before the device goes.
  int64_t tailUs;
};

// The writer thread's whole work for a sound card: a stream from the first change (or the
// start of a run) until the run has ended and the tail has played, the device open only then.
// A device that cannot be had, or fails in a stream, is left alone until the run is over: the
// program keeps its time, silently. Returns when the speaker is going.
void RunSoundWriter(ToneQueue& queue, SoundOutput& output, const StreamTiming& timing);

}  // namespace platform

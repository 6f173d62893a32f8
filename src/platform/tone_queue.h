// What every speaker with a writer thread shares: the queue of stamped changes the program
// hands over, and the square wave the writer makes from them a fixed while behind.
#pragma once

#include <complex>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/speaker.h"

namespace platform {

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

  // The writer: blocks until something is to sound (a change, a run) and says where its stream
  // starts, a lead before it; false when the speaker is going.
  bool waitForSound(int64_t leadUs, int64_t& streamStartUs);
  // No device: this burst is dropped and the timing is the caller's own; waits for the run to
  // end. False when the speaker is going.
  bool dropBurst();
  // Under the lock, once a chunk is to be made: moves the changes due before its end into due.
  // Over once nothing sounds, no run is on and a tail of silence has passed since the last
  // change or the run's end; Quit when the speaker is going.
  enum class Chunk { Play, Over, Quit };
  Chunk takeDue(int64_t chunkEndUs, int64_t lastChangeUs, bool sounding, int64_t tailUs,
                std::deque<Change>& due);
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
  // write keeps nobody from exiting.
  void endWriter(int64_t waitUs);

  std::shared_ptr<ToneQueue> queue_;
};

// An in-place complex FFT of a power-of-two length, unscaled: sign +1 sums e^{+2 pi i k n / N}
// (from a spectrum to a wave), -1 the other way.
void Fft(std::vector<std::complex<double>>& a, int sign);

// The PC speaker's square wave at the PC timer's frequency, each tone from the beginning of a
// cycle, band-limited: one period is made once per tone as the sum of the harmonics below half
// the rate and played from that table, so that nothing folds back into tones that are not the
// tone's own.
class SquareWave {
 public:
  explicit SquareWave(unsigned rate) : rate_(rate) {}
  int64_t framesToUs(int64_t frames) const { return frames * 1'000'000 / rate_; }
  int64_t usToFrames(int64_t us) const { return (us * rate_ + 500'000) / 1'000'000; }
  // Frames [from, to) of a stream whose frame 0 stands for streamStartUs, following the
  // changes due in them (taken from the front of due).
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

}  // namespace platform

// The speaker through ALSA's default device: a writer thread plays a square wave that follows
// the stamped changes, a fixed short while behind them. The device is open only while
// something sounds (a run of tones, a beep) and let go soon after; without one it is silent.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/tone_queue.h"

namespace platform {

class AlsaSpeaker : public QueuedSpeaker {
 public:
  AlsaSpeaker();
  // Never waits long for the writer: a device stuck in open or write keeps nobody from exiting.
  ~AlsaSpeaker() override;

  // What the writer has seen, for the benchmark.
  struct Stats {
    // Writes that came after the device had played all it was given (a real device's own
    // count where it reports one, or what a device playing in real time would have run out).
    int underruns = 0;
    // The least sound that was still queued when the next chunk was written (INT64_MAX: none).
    int64_t leastLeadUs = INT64_MAX;
  };
  Stats stats() const;

  static constexpr unsigned kRate = 48000;
  // The sound runs a cushion behind the stamped changes. A chunk is made a margin after its
  // end, so that a caller who is a few milliseconds late still lands on the exact sample; what
  // the cushion holds beyond the chunk and the margin is the lead that rides out a late writer.
  static constexpr int64_t kChunkUs = 8'000;
  static constexpr int64_t kMarginUs = 12'000;
  static constexpr int64_t kCushionUs = 36'000;
  // Silence kept streaming after the last change, outside a run, before the device is let go.
  static constexpr int64_t kTailUs = 250'000;
  // How long the destructor waits for the writer before leaving it behind.
  static constexpr int64_t kExitWaitUs = 300'000;

  struct Shared;
};

}  // namespace platform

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
  using Stats = StreamStats;
  Stats stats() const;

  // The sound runs a cushion behind the stamped changes (see StreamTiming).
  static constexpr StreamTiming kTiming{
      .rate = 48000, .chunkUs = 8'000, .marginUs = 12'000, .leadUs = 36'000, .tailUs = 250'000};
  // How long the destructor waits for the writer before leaving it behind.
  static constexpr int64_t kExitWaitUs = 300'000;
};

}  // namespace platform

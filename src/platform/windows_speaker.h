// The speaker on Windows through waveOut: a writer thread plays a square wave that follows the
// stamped changes a fixed while behind them, as the Linux edition's does, with the larger
// margins that Windows' audio stack (and wine's) needs. The device is open only while
// something sounds; without one the program keeps its timing, silently.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/tone_queue.h"

namespace platform {

class WaveOutSpeaker : public QueuedSpeaker {
 public:
  WaveOutSpeaker();
  ~WaveOutSpeaker() override;

  static constexpr StreamTiming kTiming{
      .rate = 48000, .chunkUs = 10'000, .marginUs = 40'000, .leadUs = 120'000, .tailUs = 250'000};
  static constexpr int64_t kExitWaitUs = 300'000;
};

}  // namespace platform

// The speaker through ALSA's default device: a writer thread plays a square wave that follows
// the stamped changes, a fixed short while behind them. Without a device it stays silent.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/speaker.h"

namespace platform {

class AlsaSpeaker : public Speaker {
 public:
  AlsaSpeaker();
  ~AlsaSpeaker() override;

  void start(unsigned hz, int64_t atUs) override;
  void stop(int64_t atUs) override;

  static constexpr unsigned kRate = 48000;
  // The sound runs a cushion behind the stamped changes. A chunk is made a margin after its
  // end, so that a caller who is a few milliseconds late still lands on the exact sample; the
  // cushion covers the chunk and the margin with room to spare for the device.
  static constexpr int64_t kChunkUs = 10'000;
  static constexpr int64_t kMarginUs = 12'000;
  static constexpr int64_t kCushionUs = 32'000;
  // Silence kept streaming after the last change before the device is let go.
  static constexpr int64_t kIdleUs = 6'000'000;

 private:
  struct Change {
    unsigned hz;
    int64_t atUs;
  };
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Change> changes_;
  bool quit_ = false;
  std::thread writer_;
};

}  // namespace platform

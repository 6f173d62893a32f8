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
  // How far the sound runs behind the stamped changes: one chunk of generation, a margin for
  // a late caller, and the device's cushion.
  static constexpr int64_t kChunkUs = 10'000;
  static constexpr int64_t kMarginUs = 2'000;
  static constexpr int64_t kCushionUs = 20'000;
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

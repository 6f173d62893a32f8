// The PC speaker: a tone starts and stops at the moment the caller meant (monotonic µs), so
// that back-to-back tones keep their lengths exactly.
#pragma once

#include <cstdint>

namespace platform {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void start(unsigned hz, int64_t atUs) = 0;
  virtual void stop(int64_t atUs) = 0;
  // A run of tones with pauses between them begins and ends: a speaker that needs a device
  // keeps it from the beginning to the end of the run, and lets it go soon after. Tones
  // outside a run (a beep) take it for themselves.
  virtual void beginRun(int64_t) {}
  virtual void endRun(int64_t) {}
};

// No sound device: nothing happens, and nothing waits for it.
class NullSpeaker : public Speaker {
 public:
  void start(unsigned, int64_t) override {}
  void stop(int64_t) override {}
};

}  // namespace platform

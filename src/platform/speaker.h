// The PC speaker: a tone starts and stops at the moment the caller meant (monotonic µs), so
// that back-to-back tones keep their lengths exactly.
#pragma once

#include <cstdint>

namespace platform {

// The PC speaker sounds at its timer's clock divided by a whole number, the divisor the
// program sets for a frequency; 18 Hz or less is beyond the divisor and stays silent.
constexpr unsigned kPcTimerBase = 1193181;  // what the frequency divides into the divisor
constexpr double kPcTimerClockHz = 1193182;
constexpr unsigned PcTimerDivisor(unsigned hz) { return hz > 18 ? kPcTimerBase / hz : 0; }
// The frequency the speaker really sounds at for a tone of hz; 0 for none.
constexpr double PcTimerHz(unsigned hz) {
  return hz > 18 ? kPcTimerClockHz / double(PcTimerDivisor(hz)) : 0;
}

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

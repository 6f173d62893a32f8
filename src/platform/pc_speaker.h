// The real PC speaker, as Linux drives it: the speaker's input device, told tones in Hz
// (EV_SND, SND_TONE), or the Linux console, told the PC timer's divisor (KIOCSOUND). The
// speaker holds a tone until it is told otherwise, so a writer thread makes each change at its
// moment, and the terminal's signal handlers silence it on the way out and across a stop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/tone_queue.h"

namespace platform {

class PcSpeaker : public QueuedSpeaker {
 public:
  // Where the kernel puts the PC speaker's input device.
  static constexpr char kSpeakerDevice[] = "/dev/input/by-path/platform-pcspkr-event-spkr";

  // The speaker: its input device, else the first input device that makes tones, else the
  // Linux console on terminalFd. Null where none can be used, with what was tried and why.
  static std::unique_ptr<PcSpeaker> open(int terminalFd, std::string& why);
  // Silent, the writer gone; a writer stuck in the device is left behind.
  ~PcSpeaker() override;

  // The device it drives, for the user.
  const std::string& device() const;

  // A change the device refuses (it is busy) is tried again until it has been refused this
  // long; then the device is given up and the program goes on silently.
  static constexpr int64_t kGiveUpUs = 500'000;
  static constexpr int64_t kRetryUs = 1'000;
  static constexpr int64_t kExitWaitUs = 300'000;

  struct Writer;

 private:
  PcSpeaker(std::shared_ptr<ToneQueue> queue, std::shared_ptr<Writer> writer);
  void poke() override;
  std::shared_ptr<Writer> writer_;
};

// Async-signal-safe, for the terminal's handlers (with no PC speaker open they do nothing).
// The program is stopping or ending: the speaker is silenced at once and kept silent; that
// silence is the last thing it is told until the continue.
void SilencePcSpeakerFromHandler();
// The program is continued: the speaker is silenced (a SIGSTOP, which no handler sees, left
// it sounding) and its writer sets the tone of the program's present again.
void ResumePcSpeakerFromHandler();

}  // namespace platform

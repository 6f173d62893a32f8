// The real PC speaker, as Linux drives it: the speaker's input device, told tones in Hz
// (EV_SND, SND_TONE), or the Linux console, told the PC timer's divisor (KIOCSOUND). The
// speaker holds a tone until it is told otherwise, so a writer thread makes each change at its
// moment, and the terminal's signal handlers silence it on the way out and across a stop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/speaker.h"

namespace platform {

class PcSpeaker : public Speaker {
 public:
  // Where the kernel puts the PC speaker's input device.
  static constexpr char kSpeakerDevice[] = "/dev/input/by-path/platform-pcspkr-event-spkr";

  // The speaker: its input device, else the first input device that makes tones, else the
  // Linux console on terminalFd. Null where none can be used, with what was tried and why.
  static std::unique_ptr<PcSpeaker> open(int terminalFd, std::string& why);
  // Silent, the writer gone.
  ~PcSpeaker() override;

  void start(unsigned hz, int64_t atUs) override;
  void stop(int64_t atUs) override;

  // The device it drives, for the user.
  const std::string& device() const;

  struct Writer;

 private:
  explicit PcSpeaker(std::shared_ptr<Writer> writer) : writer_(std::move(writer)) {}
  std::shared_ptr<Writer> writer_;
};

// Async-signal-safe, for the terminal's handlers (with no PC speaker open they do nothing).
// The program is stopping or ending: the speaker is silenced at once and kept silent.
void SilencePcSpeakerFromHandler();
// The program is continued: the speaker is silenced (a SIGSTOP, which no handler sees, left
// it sounding) and its writer sets the tone of the program's present again.
void ResumePcSpeakerFromHandler();

}  // namespace platform

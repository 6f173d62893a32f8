// The speaker in a web page: square-wave oscillators of WebAudio, scheduled at the program's
// own time stamps on the audio clock, so that tones keep their lengths even when the page's
// timers are late. The page resumes its audio on the first key or click (browsers allow sound
// only after one) and suspends it whenever nothing sounds; without WebAudio it is silent.
#pragma once

#include "platform/speaker.h"

namespace platform {

class WebSpeaker : public Speaker {
 public:
  void start(unsigned hz, int64_t atUs) override;
  void stop(int64_t atUs) override;
  void beginRun(int64_t atUs) override;
  void endRun(int64_t atUs) override;
};

}  // namespace platform

#include "platform/alsa_speaker.h"

#include <alsa/asoundlib.h>

#include "platform/writer_thread.h"

namespace platform {
namespace {

// ALSA and its plugins report problems on standard error, which is the user's screen.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

class AlsaOutput : public SoundOutput {
 public:
  bool open() override {
    snd_lib_error_set_handler(Quiet);
    xruns_ = 0;
    // Opened without blocking, so that a busy device cannot hold anything up.
    if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
      pcm_ = nullptr;
      return false;
    }
    const StreamTiming& t = AlsaSpeaker::kTiming;
    if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, t.rate, 1,
                           unsigned(2 * t.leadUs)) < 0 ||
        snd_pcm_nonblock(pcm_, 0) < 0) {
      close();
      return false;
    }
    // Play as soon as the cushion is in, not when the whole buffer is full.
    snd_pcm_sw_params_t* sw;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_sw_params_current(pcm_, sw) == 0) {
      snd_pcm_sw_params_set_start_threshold(pcm_, sw,
                                            snd_pcm_uframes_t(t.leadUs * t.rate / 1'000'000));
      snd_pcm_sw_params(pcm_, sw);
    }
    if (snd_pcm_prepare(pcm_) < 0) {
      close();
      return false;
    }
    return true;
  }
  // Underruns recover silently and are counted.
  bool write(const std::vector<int16_t>& frames) override {
    const int16_t* data = frames.data();
    size_t left = frames.size();
    while (left > 0) {
      snd_pcm_sframes_t n = snd_pcm_writei(pcm_, data, left);
      if (n < 0) {
        if (n == -EPIPE) ++xruns_;
        if (snd_pcm_recover(pcm_, int(n), 1) < 0) return false;
        continue;
      }
      data += n;
      left -= size_t(n);
    }
    return true;
  }
  void skipped() override {
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
  }
  void drain() override { snd_pcm_drain(pcm_); }
  void close() override {
    if (pcm_) snd_pcm_close(pcm_);
    pcm_ = nullptr;
  }
  int underruns() const override { return xruns_; }

 private:
  snd_pcm_t* pcm_ = nullptr;
  int xruns_ = 0;
};

void Run(std::shared_ptr<ToneQueue> queue) {
  PrioritiseSoundWriter();
  AlsaOutput out;
  RunSoundWriter(*queue, out, AlsaSpeaker::kTiming);
}

}  // namespace

AlsaSpeaker::AlsaSpeaker() : QueuedSpeaker(std::make_shared<ToneQueue>()) {
  StartWriterThread([queue = queue_] { Run(queue); });
}

AlsaSpeaker::~AlsaSpeaker() { endWriter(kExitWaitUs); }

AlsaSpeaker::Stats AlsaSpeaker::stats() const {
  std::lock_guard<std::mutex> lock(queue_->mutex);
  return queue_->stats;
}

}  // namespace platform

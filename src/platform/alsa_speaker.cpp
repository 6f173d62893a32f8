#include "platform/alsa_speaker.h"

#include <alsa/asoundlib.h>
#include <time.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

int64_t NowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

void SleepUntilUs(int64_t t) {
  timespec ts{};
  ts.tv_sec = t / 1'000'000;
  ts.tv_nsec = (t % 1'000'000) * 1000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

// ALSA and its plugins report problems on standard error, which is the user's screen.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* OpenDevice() {
  snd_lib_error_set_handler(Quiet);
  snd_pcm_t* pcm = nullptr;
  // Opened without blocking, so that a busy device cannot hold anything up.
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                         AlsaSpeaker::kRate, 1, 2 * AlsaSpeaker::kCushionUs) < 0 ||
      snd_pcm_nonblock(pcm, 0) < 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  // Play as soon as the cushion is in, not when the whole buffer is full.
  snd_pcm_sw_params_t* sw;
  snd_pcm_sw_params_alloca(&sw);
  if (snd_pcm_sw_params_current(pcm, sw) == 0) {
    snd_pcm_sw_params_set_start_threshold(
        pcm, sw, snd_pcm_uframes_t(AlsaSpeaker::kCushionUs * AlsaSpeaker::kRate / 1'000'000));
    snd_pcm_sw_params(pcm, sw);
  }
  return pcm;
}

// Writes a whole buffer; underruns recover silently; false when the device has failed.
bool WriteFrames(snd_pcm_t* pcm, const int16_t* data, size_t frames) {
  while (frames > 0) {
    snd_pcm_sframes_t n = snd_pcm_writei(pcm, data, frames);
    if (n < 0) {
      if (snd_pcm_recover(pcm, int(n), 1) < 0) return false;
      continue;
    }
    data += n;
    frames -= size_t(n);
  }
  return true;
}

int64_t FramesToUs(int64_t frames) { return frames * 1'000'000 / AlsaSpeaker::kRate; }
int64_t UsToFrames(int64_t us) { return (us * AlsaSpeaker::kRate + 500'000) / 1'000'000; }

}  // namespace

AlsaSpeaker::AlsaSpeaker() : writer_([this] { run(); }) {}

AlsaSpeaker::~AlsaSpeaker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  writer_.join();
}

void AlsaSpeaker::start(unsigned hz, int64_t atUs) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    changes_.push_back({hz, atUs});
  }
  wake_.notify_all();
}

void AlsaSpeaker::stop(int64_t atUs) { start(0, atUs); }

void AlsaSpeaker::run() {
  snd_pcm_t* pcm = OpenDevice();
  std::vector<int16_t> buf;
  unsigned hz = 0;
  double phase = 0;
  constexpr int16_t kLevel = 6000;
  for (;;) {
    // Idle: no stream, no wake-ups until a change comes.
    int64_t streamStart;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || !changes_.empty(); });
      if (quit_) break;
      if (!pcm) {  // no device: changes are dropped, timing is the caller's own
        changes_.clear();
        continue;
      }
      streamStart = changes_.front().atUs - kCushionUs;
    }
    // Frame n of this stream stands for the moment streamStart + n / rate.
    int64_t frame = 0;
    int64_t lastChangeUs = streamStart + kCushionUs;
    bool ok = snd_pcm_prepare(pcm) >= 0;
    while (ok) {
      int64_t chunkEnd = frame + UsToFrames(kChunkUs);
      if (frame == 0) {
        // A stream begins with the cushion, and with everything up to now, at once.
        chunkEnd = std::max(UsToFrames(kCushionUs), UsToFrames(NowUs() - kMarginUs - streamStart));
      } else {
        // Paced by the clock: a chunk is made once every change inside it has had time to come.
        SleepUntilUs(streamStart + FramesToUs(chunkEnd) + kMarginUs);
      }
      int64_t chunkEndUs = streamStart + FramesToUs(chunkEnd);
      std::deque<Change> due;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (quit_) break;
        while (!changes_.empty() && changes_.front().atUs < chunkEndUs) {
          due.push_back(changes_.front());
          changes_.pop_front();
        }
        if (due.empty() && changes_.empty() && hz == 0 && chunkEndUs - lastChangeUs > kIdleUs)
          break;
      }
      if (!due.empty()) lastChangeUs = due.back().atUs;
      buf.assign(size_t(chunkEnd - frame), 0);
      for (int64_t f = frame; f < chunkEnd; ++f) {
        while (!due.empty() && UsToFrames(due.front().atUs - streamStart) <= f) {
          hz = due.front().hz;
          phase = 0;  // every tone starts at the beginning of a cycle
          due.pop_front();
        }
        if (hz) {
          buf[size_t(f - frame)] = phase < 0.5 ? kLevel : int16_t(-kLevel);
          phase += double(hz) / kRate;
          if (phase >= 1.0) phase -= 1.0;
        }
      }
      ok = WriteFrames(pcm, buf.data(), buf.size());
      frame = chunkEnd;
    }
    if (!ok) {
      snd_pcm_close(pcm);  // the device failed: silent from here on
      pcm = nullptr;
    } else {
      snd_pcm_drain(pcm);
    }
    hz = 0;
  }
  if (pcm) snd_pcm_close(pcm);
}

}  // namespace platform

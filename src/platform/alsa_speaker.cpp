#include "platform/alsa_speaker.h"

#include <alsa/asoundlib.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clock.h"

namespace platform {

// The queue, and what the writer has seen.
struct AlsaSpeaker::Shared : ToneQueue {
  Stats stats;
};

namespace {

using Shared = AlsaSpeaker::Shared;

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

// Writes a whole buffer; underruns recover silently and are counted; false when the device
// has failed.
bool WriteFrames(snd_pcm_t* pcm, const int16_t* data, size_t frames, int& xruns) {
  while (frames > 0) {
    snd_pcm_sframes_t n = snd_pcm_writei(pcm, data, frames);
    if (n < 0) {
      if (n == -EPIPE) ++xruns;
      if (snd_pcm_recover(pcm, int(n), 1) < 0) return false;
      continue;
    }
    data += n;
    frames -= size_t(n);
  }
  return true;
}

const SquareWave kTiming(AlsaSpeaker::kRate);
int64_t FramesToUs(int64_t frames) { return kTiming.framesToUs(frames); }
int64_t UsToFrames(int64_t us) { return kTiming.usToFrames(us); }

// One stream: from the first change (or the start of a run) until the run has ended and the
// tail of silence has played. False when the device failed.
bool Stream(Shared& sh, snd_pcm_t* pcm, int64_t streamStart) {
  std::vector<int16_t> buf;
  SquareWave wave(AlsaSpeaker::kRate);
  // Frame n of this stream stands for the moment streamStart + n / rate.
  int64_t frame = 0;
  int64_t lastChangeUs = streamStart + AlsaSpeaker::kCushionUs;
  int64_t playStartUs = 0;  // when the device began to play frame 0
  int xruns = 0, lateWrites = 0;
  bool ok = snd_pcm_prepare(pcm) >= 0;
  while (ok) {
    // Sound follows the program's timeline: a stream that fell behind it (the process was
    // stopped, the device was slow to open) skips what is already past instead of playing
    // the backlog late.
    int64_t behindUs = MonotonicUs() - AlsaSpeaker::kMarginUs - (streamStart + FramesToUs(frame));
    if (frame > 0 && behindUs > AlsaSpeaker::kCushionUs + AlsaSpeaker::kChunkUs) {
      frame += UsToFrames(behindUs);
      snd_pcm_drop(pcm);
      if (!(ok = snd_pcm_prepare(pcm) >= 0)) break;
      // The device starts again once a cushion is in.
      playStartUs = MonotonicUs() + AlsaSpeaker::kCushionUs - FramesToUs(frame);
    }
    int64_t chunkEnd = frame + UsToFrames(AlsaSpeaker::kChunkUs);
    if (frame == 0) {
      // A stream begins with the cushion.
      chunkEnd = UsToFrames(AlsaSpeaker::kCushionUs);
    } else {
      // Paced by the clock: a chunk is made once every change inside it has had time to come.
      SleepUntilMonotonicUs(streamStart + FramesToUs(chunkEnd) + AlsaSpeaker::kMarginUs);
    }
    int64_t chunkEndUs = streamStart + FramesToUs(chunkEnd);
    std::deque<ToneQueue::Change> due;
    {
      std::lock_guard<std::mutex> lock(sh.mutex);
      if (frame > 0) {
        int64_t lead = playStartUs + FramesToUs(frame) - MonotonicUs();
        if (lead < 0) ++lateWrites;
        sh.stats.leastLeadUs = std::min(sh.stats.leastLeadUs, lead);
      }
      if (sh.takeDue(chunkEndUs, lastChangeUs, wave.sounding(), AlsaSpeaker::kTailUs, due) !=
          ToneQueue::Chunk::Play)
        break;
    }
    if (!due.empty()) lastChangeUs = due.back().atUs;
    wave.fill(buf, frame, chunkEnd, streamStart, due);
    ok = WriteFrames(pcm, buf.data(), buf.size(), xruns);
    if (frame == 0) playStartUs = MonotonicUs();
    frame = chunkEnd;
  }
  std::lock_guard<std::mutex> lock(sh.mutex);
  sh.stats.underruns += std::max(xruns, lateWrites);
  return ok;
}

void Run(std::shared_ptr<Shared> shared) {
  Shared& sh = *shared;
  // Nothing sounds: no device, no wake-ups until a change or a run comes.
  int64_t streamStart;
  while (sh.waitForSound(AlsaSpeaker::kCushionUs, streamStart)) {
    snd_pcm_t* pcm = OpenDevice();
    // A device slow to open does not get what passed meanwhile: the stream starts now (the
    // changes before it only set the tone that sounds at its start).
    streamStart = std::max(streamStart, MonotonicUs() - AlsaSpeaker::kCushionUs);
    if (!pcm) {
      if (!sh.dropBurst()) break;
      continue;
    }
    if (Stream(sh, pcm, streamStart)) snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
  }
  sh.finish();
}

}  // namespace

AlsaSpeaker::AlsaSpeaker() : QueuedSpeaker(std::make_shared<Shared>()) {
  // Signals are the main thread's: a stop and its continue handled on two threads would take
  // the terminal back twice.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  std::thread(Run, std::static_pointer_cast<Shared>(queue_)).detach();
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

AlsaSpeaker::~AlsaSpeaker() { endWriter(kExitWaitUs); }

AlsaSpeaker::Stats AlsaSpeaker::stats() const {
  std::lock_guard<std::mutex> lock(queue_->mutex);
  return static_cast<const Shared&>(*queue_).stats;
}

}  // namespace platform

#include "platform/windows_speaker.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clock.h"

namespace platform {

struct WaveOutSpeaker::Shared {
  struct Change {
    unsigned hz;
    int64_t atUs;
  };
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Change> changes;
  bool inRun = false;
  int64_t runEndUs = 0;
  bool quit = false;
  bool finished = false;
};

namespace {

using Shared = WaveOutSpeaker::Shared;
using S = WaveOutSpeaker;

int64_t FramesToUs(int64_t frames) { return frames * 1'000'000 / S::kRate; }
int64_t UsToFrames(int64_t us) { return (us * S::kRate + 500'000) / 1'000'000; }

// The device's buffers: each chunk is one header, handed back once the device has played it.
class Device {
 public:
  bool open() {
    done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = S::kRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = S::kRate * 2;
    return done_ && waveOutOpen(&wave_, WAVE_MAPPER, &format, DWORD_PTR(done_), 0,
                                CALLBACK_EVENT) == MMSYSERR_NOERROR;
  }
  // False when the device has failed.
  bool write(std::vector<int16_t>&& samples) {
    reclaim();
    auto block = std::make_unique<Block>();
    block->samples = std::move(samples);
    block->header.lpData = reinterpret_cast<LPSTR>(block->samples.data());
    block->header.dwBufferLength = DWORD(block->samples.size() * 2);
    if (waveOutPrepareHeader(wave_, &block->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
      return false;
    if (waveOutWrite(wave_, &block->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
      waveOutUnprepareHeader(wave_, &block->header, sizeof(WAVEHDR));
      return false;
    }
    queued_.push_back(std::move(block));
    return true;
  }
  // What was written plays to its end (a second at most), or is cut off.
  void drain() {
    int64_t until = MonotonicUs() + 1'000'000;
    while (reclaim(), !queued_.empty() && MonotonicUs() < until) WaitForSingleObject(done_, 20);
  }
  void reset() { waveOutReset(wave_); }
  void close() {
    if (wave_) {
      waveOutReset(wave_);
      reclaim();
      waveOutClose(wave_);
    }
    if (done_) CloseHandle(done_);
  }

 private:
  struct Block {
    WAVEHDR header{};
    std::vector<int16_t> samples;
  };
  void reclaim() {
    while (!queued_.empty() && (queued_.front()->header.dwFlags & WHDR_DONE)) {
      waveOutUnprepareHeader(wave_, &queued_.front()->header, sizeof(WAVEHDR));
      queued_.pop_front();
    }
  }
  HWAVEOUT wave_ = nullptr;
  HANDLE done_ = nullptr;
  std::deque<std::unique_ptr<Block>> queued_;
};

// One stream: frame n stands for the moment streamStart + n / rate, and is made once every
// change up to it has had a margin to come. False when the device failed.
bool Stream(Shared& sh, Device& device, int64_t streamStart) {
  unsigned hz = 0;
  double phase = 0;
  constexpr int16_t kLevel = 6000;
  int64_t frame = 0;
  int64_t lastChangeUs = streamStart + S::kLeadUs;
  for (;;) {
    // A stream that fell behind the timeline (the device was slow) skips what is past.
    int64_t behindUs = MonotonicUs() - S::kMarginUs - (streamStart + FramesToUs(frame));
    if (frame > 0 && behindUs > S::kLeadUs + S::kChunkUs) frame += UsToFrames(behindUs);
    // A stream begins with the lead, in silence.
    int64_t chunkEnd = frame == 0 ? UsToFrames(S::kLeadUs) : frame + UsToFrames(S::kChunkUs);
    if (frame > 0) SleepUntilMonotonicUs(streamStart + FramesToUs(chunkEnd) + S::kMarginUs);
    int64_t chunkEndUs = streamStart + FramesToUs(chunkEnd);
    std::deque<Shared::Change> due;
    {
      std::lock_guard<std::mutex> lock(sh.mutex);
      if (sh.quit) return false;
      while (!sh.changes.empty() && sh.changes.front().atUs < chunkEndUs) {
        due.push_back(sh.changes.front());
        sh.changes.pop_front();
      }
      int64_t quietFrom = std::max(lastChangeUs, sh.inRun ? chunkEndUs : sh.runEndUs);
      if (due.empty() && sh.changes.empty() && hz == 0 && !sh.inRun &&
          chunkEndUs - quietFrom > S::kTailUs)
        return true;
    }
    if (!due.empty()) lastChangeUs = due.back().atUs;
    std::vector<int16_t> buf(size_t(chunkEnd - frame), 0);
    for (int64_t f = frame; f < chunkEnd; ++f) {
      while (!due.empty() && UsToFrames(due.front().atUs - streamStart) <= f) {
        hz = due.front().hz;
        phase = 0;  // every tone starts at the beginning of a cycle
        due.pop_front();
      }
      if (hz) {
        buf[size_t(f - frame)] = phase < 0.5 ? kLevel : int16_t(-kLevel);
        phase += double(hz) / S::kRate;
        if (phase >= 1.0) phase -= 1.0;
      }
    }
    if (!device.write(std::move(buf))) return false;
    frame = chunkEnd;
  }
}

void Run(std::shared_ptr<Shared> shared) {
  Shared& sh = *shared;
  for (;;) {
    int64_t streamStart;
    {
      std::unique_lock<std::mutex> lock(sh.mutex);
      sh.wake.wait(lock, [&] { return sh.quit || sh.inRun || !sh.changes.empty(); });
      if (sh.quit) break;
      streamStart = (sh.changes.empty() ? MonotonicUs() : sh.changes.front().atUs) - S::kLeadUs;
      if (sh.inRun) streamStart = std::min(streamStart, MonotonicUs() - S::kLeadUs);
    }
    Device device;
    bool opened = device.open();
    streamStart = std::max(streamStart, MonotonicUs() - S::kLeadUs);
    if (!opened) {
      device.close();
      // No device: this burst is dropped, timing is the caller's own.
      std::unique_lock<std::mutex> lock(sh.mutex);
      sh.changes.clear();
      sh.wake.wait(lock, [&] { return sh.quit || !sh.inRun; });
      sh.changes.clear();
      if (sh.quit) break;
      continue;
    }
    // Sleeps to the millisecond while sounding, not to the system's default tick.
    timeBeginPeriod(1);
    if (Stream(sh, device, streamStart)) device.drain();
    timeEndPeriod(1);
    device.close();
  }
  std::lock_guard<std::mutex> lock(sh.mutex);
  sh.finished = true;
  sh.wake.notify_all();
}

}  // namespace

WaveOutSpeaker::WaveOutSpeaker() : shared_(std::make_shared<Shared>()) {
  std::thread(Run, shared_).detach();
}

WaveOutSpeaker::~WaveOutSpeaker() {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->quit = true;
  shared_->wake.notify_all();
  shared_->wake.wait_for(lock, std::chrono::microseconds(kExitWaitUs),
                         [&] { return shared_->finished; });
}

void WaveOutSpeaker::start(unsigned hz, int64_t atUs) {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->changes.push_back({hz, atUs});
  }
  shared_->wake.notify_all();
}

void WaveOutSpeaker::stop(int64_t atUs) { start(0, atUs); }

void WaveOutSpeaker::beginRun(int64_t) {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->inRun = true;
  }
  shared_->wake.notify_all();
}

void WaveOutSpeaker::endRun(int64_t atUs) {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->inRun = false;
    shared_->runEndUs = atUs;
  }
  shared_->wake.notify_all();
}

}  // namespace platform

#include "platform/windows_speaker.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clock.h"

namespace platform {

namespace {

using S = WaveOutSpeaker;

const SquareWave kTiming(S::kRate);
int64_t FramesToUs(int64_t frames) { return kTiming.framesToUs(frames); }
int64_t UsToFrames(int64_t us) { return kTiming.usToFrames(us); }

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
bool Stream(ToneQueue& queue, Device& device, int64_t streamStart) {
  SquareWave wave(S::kRate);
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
    std::deque<ToneQueue::Change> due;
    ToneQueue::Chunk next;
    {
      std::lock_guard<std::mutex> lock(queue.mutex);
      next = queue.takeDue(chunkEndUs, lastChangeUs, wave.sounding(), S::kTailUs, due);
    }
    if (next != ToneQueue::Chunk::Play) return next == ToneQueue::Chunk::Over;
    if (!due.empty()) lastChangeUs = due.back().atUs;
    std::vector<int16_t> buf;
    wave.fill(buf, frame, chunkEnd, streamStart, due);
    if (!device.write(std::move(buf))) return false;
    frame = chunkEnd;
  }
}

void Run(std::shared_ptr<ToneQueue> shared) {
  ToneQueue& queue = *shared;
  int64_t streamStart;
  while (queue.waitForSound(S::kLeadUs, streamStart)) {
    Device device;
    bool opened = device.open();
    streamStart = std::max(streamStart, MonotonicUs() - S::kLeadUs);
    if (!opened) {
      device.close();
      if (!queue.dropBurst()) break;
      continue;
    }
    // Sleeps to the millisecond while sounding, not to the system's default tick.
    timeBeginPeriod(1);
    if (Stream(queue, device, streamStart)) device.drain();
    timeEndPeriod(1);
    device.close();
  }
  queue.finish();
}

}  // namespace

WaveOutSpeaker::WaveOutSpeaker() : QueuedSpeaker(std::make_shared<ToneQueue>()) {
  std::thread(Run, queue_).detach();
}

WaveOutSpeaker::~WaveOutSpeaker() { endWriter(kExitWaitUs); }

}  // namespace platform

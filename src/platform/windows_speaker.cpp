/*
 * Plays 16-bit mono sound through waveOut on a detached writer thread. The speaker's constructor
 * starts the thread, which shares the tone queue with it and gives RunSoundWriter the output to
 * drive. Blocks wait in the order written until the device marks them done, and an event it
 * signals lets draining sleep meanwhile.
 */
#include "platform/windows_speaker.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/writer_thread.h"

namespace platform {

namespace {

constexpr const StreamTiming& kTiming = WaveOutSpeaker::kTiming;

// The device's buffers: each chunk is one header, handed back once the device has played it.
class WaveOutOutput : public SoundOutput {
 public:
  bool open() override {
    done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kTiming.rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = kTiming.rate * 2;
    if (!done_ || waveOutOpen(&wave_, WAVE_MAPPER, &format, DWORD_PTR(done_), 0, CALLBACK_EVENT) !=
                      MMSYSERR_NOERROR) {
      wave_ = nullptr;
      return false;
    }
    // Sleeps to the millisecond while sounding, not to the system's default tick.
    timeBeginPeriod(1);
    period_ = true;
    return true;
  }
  bool write(const std::vector<int16_t>& samples) override {
    reclaim();
    auto block = std::make_unique<Block>();
    // Copied before lpData is taken: the device reads these samples after write() returns, and the
    // heap block keeps its address when the queue takes it over.
    block->samples = samples;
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
  void drain() override {
    // Each wait ends after 20 ms at the latest and the flags are read again, so the event only
    // shortens the sleep.
    int64_t until = MonotonicUs() + 1'000'000;
    while (reclaim(), !queued_.empty() && MonotonicUs() < until) WaitForSingleObject(done_, 20);
  }
  void close() override {
    if (wave_) {
      // The reset marks every pending block done, so reclaim() can unprepare them all;
      // waveOutClose fails while blocks are still queued.
      waveOutReset(wave_);
      reclaim();
      waveOutClose(wave_);
      wave_ = nullptr;
    }
    queued_.clear();
    if (done_) CloseHandle(done_);
    done_ = nullptr;
    if (period_) timeEndPeriod(1);
    period_ = false;
  }

 private:
  struct Block {
    WAVEHDR header{};
    std::vector<int16_t> samples;
  };
  void reclaim() {
    // Stops at the first unfinished block, as blocks play in the order written.
    while (!queued_.empty() && (queued_.front()->header.dwFlags & WHDR_DONE)) {
      waveOutUnprepareHeader(wave_, &queued_.front()->header, sizeof(WAVEHDR));
      queued_.pop_front();
    }
  }
  HWAVEOUT wave_ = nullptr;
  HANDLE done_ = nullptr;
  bool period_ = false;
  std::deque<std::unique_ptr<Block>> queued_;
};

void Run(std::shared_ptr<ToneQueue> queue) {
  PrioritiseSoundWriter();
  WaveOutOutput out;
  RunSoundWriter(*queue, out, kTiming);
}

}  // namespace

WaveOutSpeaker::WaveOutSpeaker() : QueuedSpeaker(std::make_shared<ToneQueue>()) {
  // The thread holds its own reference, so the queue stays alive if the speaker goes first.
  StartWriterThread([queue = queue_] { Run(queue); });
}

WaveOutSpeaker::~WaveOutSpeaker() { endWriter(kExitWaitUs); }

}  // namespace platform

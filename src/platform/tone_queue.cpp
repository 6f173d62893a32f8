#include "platform/tone_queue.h"

#include <algorithm>
#include <chrono>

#include "platform/clock.h"

namespace platform {

bool ToneQueue::waitForSound(int64_t leadUs, int64_t& streamStartUs) {
  std::unique_lock<std::mutex> lock(mutex);
  wake.wait(lock, [&] { return quit || inRun || !changes.empty(); });
  if (quit) return false;
  streamStartUs = (changes.empty() ? MonotonicUs() : changes.front().atUs) - leadUs;
  if (inRun) streamStartUs = std::min(streamStartUs, MonotonicUs() - leadUs);
  return true;
}

bool ToneQueue::dropBurst() {
  std::unique_lock<std::mutex> lock(mutex);
  changes.clear();
  wake.wait(lock, [&] { return quit || !inRun; });
  changes.clear();
  return !quit;
}

ToneQueue::Chunk ToneQueue::takeDue(int64_t chunkEndUs, int64_t lastChangeUs, bool sounding,
                                    int64_t tailUs, std::deque<Change>& due) {
  if (quit) return Chunk::Quit;
  while (!changes.empty() && changes.front().atUs < chunkEndUs) {
    due.push_back(changes.front());
    changes.pop_front();
  }
  int64_t quietFrom = std::max(lastChangeUs, inRun ? chunkEndUs : runEndUs);
  if (due.empty() && changes.empty() && !sounding && !inRun && chunkEndUs - quietFrom > tailUs)
    return Chunk::Over;
  return Chunk::Play;
}

void ToneQueue::finish() {
  std::lock_guard<std::mutex> lock(mutex);
  finished = true;
  wake.notify_all();
}

void QueuedSpeaker::start(unsigned hz, int64_t atUs) {
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->changes.push_back({hz, atUs});
  }
  queue_->wake.notify_all();
}

void QueuedSpeaker::stop(int64_t atUs) { start(0, atUs); }

void QueuedSpeaker::beginRun(int64_t) {
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->inRun = true;
  }
  queue_->wake.notify_all();
}

void QueuedSpeaker::endRun(int64_t atUs) {
  {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->inRun = false;
    queue_->runEndUs = atUs;
  }
  queue_->wake.notify_all();
}

void QueuedSpeaker::endWriter(int64_t waitUs) {
  std::unique_lock<std::mutex> lock(queue_->mutex);
  queue_->quit = true;
  queue_->wake.notify_all();
  queue_->wake.wait_for(lock, std::chrono::microseconds(waitUs), [&] { return queue_->finished; });
}

void SquareWave::fill(std::vector<int16_t>& out, int64_t from, int64_t to, int64_t streamStartUs,
                      std::deque<ToneQueue::Change>& due) {
  constexpr int16_t kLevel = 6000;
  out.assign(size_t(to - from), 0);
  for (int64_t f = from; f < to; ++f) {
    while (!due.empty() && usToFrames(due.front().atUs - streamStartUs) <= f) {
      hz_ = due.front().hz;
      phase_ = 0;
      due.pop_front();
    }
    if (hz_) {
      out[size_t(f - from)] = phase_ < 0.5 ? kLevel : int16_t(-kLevel);
      phase_ += double(hz_) / rate_;
      if (phase_ >= 1.0) phase_ -= 1.0;
    }
  }
}

}  // namespace platform

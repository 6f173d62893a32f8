// The one loop that turns the speaker's queued changes into a sound card's stream, on a fake
// card and a clock of its own: every change at its own frame however the chunks fall, the wave
// running on from tone to tone, and a card that fails left alone until the run is over.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/tone_queue.h"

namespace {

using platform::SquareWave;
using platform::StreamTiming;
using platform::ToneQueue;

constexpr StreamTiming kTiming{
    .rate = 48000, .chunkUs = 8'000, .marginUs = 12'000, .leadUs = 36'000, .tailUs = 250'000};
constexpr int64_t kStartUs = 10'000'000;

// A sound card that keeps what it is given; its clock moves only when the writer sleeps. Once
// it has been let go the speaker is told to go, so that the writer returns.
class FakeOutput : public platform::SoundOutput {
 public:
  explicit FakeOutput(ToneQueue& q) : queue(q) {}
  bool open() override {
    std::lock_guard<std::mutex> lock(mutex);
    ++opens;
    seen.notify_all();
    return opens > failOpens;
  }
  bool write(const std::vector<int16_t>& frames) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (++writes == failWrite) {
      failed = true;
      seen.notify_all();
      return false;
    }
    played.insert(played.end(), frames.begin(), frames.end());
    seen.notify_all();
    return true;
  }
  void drain() override {}
  void close() override {
    if (!quitOnClose) return;
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.quit = true;
  }
  int64_t nowUs() override { return now; }
  void sleepUntilUs(int64_t us) override { now = std::max<int64_t>(now, us); }

  ToneQueue& queue;
  std::mutex mutex;
  std::condition_variable seen;
  std::atomic<int64_t> now{kStartUs};
  std::vector<int16_t> played;
  int opens = 0, writes = 0;
  int failOpens = 0, failWrite = -1;
  bool failed = false;
  bool quitOnClose = true;
};

// What one stream of these changes sounds like, from its first frame (the lead before the
// first change's moment).
std::vector<int16_t> Streamed(const std::vector<ToneQueue::Change>& changes) {
  ToneQueue q;
  q.changes.assign(changes.begin(), changes.end());
  FakeOutput out(q);
  platform::RunSoundWriter(q, out, kTiming);
  EXPECT_TRUE(q.finished);
  return out.played;
}

// The same changes made in one piece, no chunks at all.
std::vector<int16_t> Whole(const std::vector<ToneQueue::Change>& changes, size_t frames) {
  SquareWave wave(kTiming.rate);
  std::deque<ToneQueue::Change> due(changes.begin(), changes.end());
  std::vector<int16_t> out;
  wave.fill(out, 0, int64_t(frames), kStartUs - kTiming.leadUs, due);
  return out;
}

// The moment chunk k of a stream ends: the lead, then chunks.
int64_t ChunkEndUs(int k) {
  SquareWave w(kTiming.rate);
  int64_t frames = w.usToFrames(kTiming.leadUs) + k * w.usToFrames(kTiming.chunkUs);
  return kStartUs - kTiming.leadUs + w.framesToUs(frames);
}

// A stop and a change of tone at every microsecond around the ends of chunks: each is made at
// its own frame, as if there were no chunks.
TEST(ToneStream, EveryChangeLandsOnItsFrameWhereverTheChunksEnd) {
  for (int k : {1, 2, 7}) {
    for (int64_t off = -30; off <= 30; ++off) {
      SCOPED_TRACE("chunk " + std::to_string(k) + ", " + std::to_string(off) + " us");
      const int64_t at = ChunkEndUs(k) + off;
      const std::vector<std::vector<ToneQueue::Change>> cases = {
          {{440, kStartUs}, {0, at}},
          {{440, kStartUs}, {0, at}, {700, at}, {0, at + 50'000}},
          {{300, kStartUs}, {0, at}, {0, at + 5'000}},
      };
      for (const auto& changes : cases) {
        std::vector<int16_t> s = Streamed(changes);
        std::vector<int16_t> want = Whole(changes, s.size());
        ASSERT_GT(s.size(), 48000u / 4) << "the tail of silence";
        ASSERT_EQ(s, want) << changes.size() << " changes";
      }
      // The first case heard: sounding up to the stop's frame and silent from it.
      std::vector<int16_t> s = Streamed({{440, kStartUs}, {0, at}});
      SquareWave w(kTiming.rate);
      const size_t stop = size_t(w.usToFrames(at - (kStartUs - kTiming.leadUs)));
      bool heard = false;
      for (size_t i = stop - 3; i < stop; ++i) heard = heard || s[i] != 0;
      EXPECT_TRUE(heard) << "the tone sounds up to its stop";
      for (size_t i = stop; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << "sounding at " << i;
    }
  }
}

// The largest step from one sample to the next in frames [from, to).
int LargestStep(const std::vector<int16_t>& s, size_t from, size_t to) {
  int most = 0;
  for (size_t i = from + 1; i < to; ++i) most = std::max(most, std::abs(s[i] - s[i - 1]));
  return most;
}

// As the PC's timer: a new tone right after another goes on from where the wave stands (no
// step larger than the tones' own), a stop and a start at one moment leave no silence, and a
// tone after silence starts a cycle.
TEST(ToneStream, TheWaveRunsOnFromToneToTone) {
  for (auto [from, to] : {std::pair{300u, 700u}, {700u, 300u}, {19u, 999u}, {999u, 2000u}}) {
    SCOPED_TRACE(std::to_string(from) + " Hz to " + std::to_string(to) + " Hz");
    SquareWave w(kTiming.rate);
    // The change falls in the middle of a cycle of the first tone.
    const int64_t change = 123'457;
    std::deque<ToneQueue::Change> due{{from, 0}, {0, change}, {to, change}, {0, 400'000}};
    std::vector<int16_t> s;
    w.fill(s, 0, 48000, 0, due);
    const size_t at = size_t(w.usToFrames(change));
    const int own = std::max(LargestStep(s, 10, at - 1), LargestStep(s, at + 1, at + 9000));
    EXPECT_LE(std::abs(s[at] - s[at - 1]), own) << "a click at the change";
    EXPECT_NE(s[at], 0);
    EXPECT_NE(s[at + 1], 0) << "a silence between the tones";
    // After the silence from 400 ms a tone starts at the beginning of a cycle.
    std::deque<ToneQueue::Change> again{{to, 1'500'000}};
    w.fill(s, 48000, 96000, 0, again);
    const size_t start = size_t(w.usToFrames(1'500'000)) - 48000;
    EXPECT_EQ(s[start], 0);
    EXPECT_GT(s[start + 1], 0);
  }
}

// A card that cannot be opened, or fails in a run, is tried once for the run, which goes on
// silently.
TEST(ToneStream, ACardThatFailsIsLeftAloneUntilTheRunIsOver) {
  for (bool failOpen : {true, false}) {
    SCOPED_TRACE(failOpen ? "fails to open" : "fails in a write");
    ToneQueue q;
    FakeOutput out(q);
    out.quitOnClose = false;
    if (failOpen)
      out.failOpens = 1;
    else
      out.failWrite = 3;
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      q.inRun = true;
      q.changes.push_back({440, kStartUs});
      q.changes.push_back({0, kStartUs + 900'000});
    }
    std::thread writer([&] { platform::RunSoundWriter(q, out, kTiming); });
    {
      std::unique_lock<std::mutex> lock(out.mutex);
      out.seen.wait(lock, [&] { return failOpen ? out.opens > 0 : out.failed; });
    }
    // The run goes on.
    for (int i = 1; i <= 20; ++i) {
      {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.changes.push_back({500, kStartUs + i * 1'000'000});
        q.changes.push_back({0, kStartUs + i * 1'000'000 + 800'000});
      }
      q.wake.notify_all();
      std::this_thread::yield();
    }
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      q.quit = true;
    }
    q.wake.notify_all();
    writer.join();
    EXPECT_EQ(out.opens, 1) << "opened again in the run";
  }
}

}  // namespace

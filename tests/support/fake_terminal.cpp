/*
 * Plays a script of steps against the program's waits, moving the shared virtual clock instead of
 * sleeping. Scripted calls append to script_, and waits take steps from its front. A burst passes
 * through pending_, which read() drains; bytes still unread there answer the next wait for input
 * before another step runs.
 */
#include "fake_terminal.h"

#include <cstring>

namespace platform {

FakeTerminal& FakeTerminal::bytes(std::string data, int gapMs) {
  script_.push_back({Kind::Bytes, std::move(data), gapMs, {}, {}});
  return *this;
}

FakeTerminal& FakeTerminal::then(std::function<void()> check) {
  script_.push_back({Kind::Check, {}, 0, std::move(check), {}});
  return *this;
}

FakeTerminal& FakeTerminal::duringWait(std::function<void()> action) {
  script_.push_back({Kind::DuringWait, {}, 0, std::move(action), {}});
  return *this;
}

FakeTerminal& FakeTerminal::resize(int cols, int rows) {
  script_.push_back({Kind::Resize, {}, 0, {}, {cols, rows}});
  return *this;
}

FakeTerminal& FakeTerminal::hangup() {
  script_.push_back({Kind::Hangup, {}, 0, {}, {}});
  return *this;
}

std::string FakeTerminal::takeOutput() {
  std::string s;
  s.swap(out_);
  return s;
}

void FakeTerminal::enter() {
  entered_ = true;
  ++enterCount_;
}

void FakeTerminal::leave() { entered_ = false; }

WaitResult FakeTerminal::wait(bool wantInput, int64_t timeoutUs) {
  if (wantInput && !pending_.empty()) return WaitResult::Input;
  return runStep(wantInput, timeoutUs);
}

WaitResult FakeTerminal::runStep(bool wantInput, int64_t timeoutUs) {
  while (!script_.empty()) {
    Step& s = script_.front();
    switch (s.kind) {
      case Kind::Check:
        // Checks run only where the program blocks for input, not in the short wait that
        // tells a lone Esc from a sequence.
        if (!wantInput || timeoutUs >= 0) break;
        {
          // Moved out and popped before the call, because s refers to the popped step and the
          // action may itself queue more steps.
          auto action = std::move(s.action);
          script_.pop_front();
          action();
        }
        continue;
      case Kind::DuringWait: {
        // One such step per wait: it happens, then the wait runs its course.
        auto action = std::move(s.action);
        script_.pop_front();
        action();
        if (wantInput && !pending_.empty()) return WaitResult::Input;
        if (!wantInput && timeoutUs >= 0) {
          clock_.advanceUs(timeoutUs);
          return WaitResult::Timeout;
        }
        continue;
      }
      case Kind::Resize:
        size_ = s.size;
        script_.pop_front();
        return WaitResult::Resize;
      case Kind::Hangup:
        // Left in the queue, so later waits that reach it report the hangup again.
        return WaitResult::Hangup;
      case Kind::Bytes:
        if (!wantInput) break;
        // A timed wait for input ends before a burst that comes later than the timeout.
        if (timeoutUs >= 0 && int64_t(s.gapMs) * 1000 > timeoutUs) {
          // The step keeps its full gap: a 1000 ms burst met by a 50 ms wait stays queued until a
          // wait of at least 1000 ms, or an untimed one.
          clock_.advanceUs(timeoutUs);
          return WaitResult::Timeout;
        }
        clock_.advanceUs(int64_t(s.gapMs) * 1000);
        pending_ += s.data;
        script_.pop_front();
        return WaitResult::Input;
    }
    // Reached when the front step does not suit this wait; it stays queued and the wait ends
    // below.
    break;
  }
  if (timeoutUs >= 0) {
    clock_.advanceUs(timeoutUs);
    return WaitResult::Timeout;
  }
  // With no steps left, an untimed wait would never end, so it reports a hangup; a timed one has
  // already run out above.
  return script_.empty() ? WaitResult::Hangup : WaitResult::Timeout;
}

void FakeTerminal::show(const uint8_t* cells, int cols, int rows, int col, int row, bool visible) {
  // Two bytes per cell, character then attribute: 80 by 25 gives 4000 bytes.
  shown.assign(cells, cells + size_t(cols * rows * 2));
  ++framesShown;
  cursorCol = col;
  cursorRow = row;
  cursorVisible = visible;
}

ssize_t FakeTerminal::read(char* buf, size_t len) {
  if (pending_.empty()) return 0;
  size_t n = pending_.size() < len ? pending_.size() : len;
  std::memcpy(buf, pending_.data(), n);
  pending_.erase(0, n);
  return ssize_t(n);
}

}  // namespace platform

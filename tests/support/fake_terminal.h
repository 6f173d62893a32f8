// A scripted terminal for tests. Input arrives in bursts from a script; each burst is released
// when the program waits for input, after a gap of virtual time. Everything written is kept.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "platform/terminal.h"

namespace platform {

// With showCells(true) it is a host that draws cells itself, as a web page does: it keeps the
// last cells it was shown, and every announcement.
class FakeTerminal : public Terminal, public CellDisplay {
 public:
  explicit FakeTerminal(FakeClock& clock) : clock_(clock) {}

  // Script steps, run in order.
  FakeTerminal& bytes(std::string data, int gapMs = 1000);
  // Bytes that arrive in the same instant as the previous burst (a split read).
  FakeTerminal& more(std::string data) { return bytes(std::move(data), 0); }
  // Run a check the moment the program next waits for input.
  FakeTerminal& then(std::function<void()> check);
  // A step that happens while the program sits in a timed wait (or waits for input).
  FakeTerminal& duringWait(std::function<void()> action);
  FakeTerminal& resize(int cols, int rows);
  // The terminal goes away, noticed by the next wait of any kind.
  FakeTerminal& hangup();
  // Bytes put straight into the type-ahead buffer, readable without waiting.
  void typeAhead(const std::string& data) { pending_ += data; }

  bool scriptDone() const { return script_.empty(); }
  size_t stepsLeft() const { return script_.size(); }
  bool entered() const { return entered_; }
  int enterCount() const { return enterCount_; }
  void setTraits(TerminalTraits t) { traits_ = t; }
  void setSize(int cols, int rows) { size_ = {cols, rows}; }

  // All bytes written since the last take.
  std::string takeOutput();
  const std::string& output() const { return out_; }

  void enter() override;
  void leave() override;
  void suspend() override { leave(); }
  void resume() override { enter(); }
  TerminalTraits traits() const override { return traits_; }
  TermSize size() override { return size_; }
  WaitResult wait(bool wantInput, int64_t timeoutUs) override;
  ssize_t read(char* buf, size_t len) override;
  void write(std::string_view bytes) override {
    out_.append(bytes);
    if (onWrite) onWrite();
  }
  // Runs after each write: a terminal that is slow to take output advances the clock here.
  std::function<void()> onWrite;

  void showCells(bool on) { cells_ = on; }
  CellDisplay* cellDisplay() override { return cells_ ? this : nullptr; }
  void show(const uint8_t* cells, int cols, int rows, int cursorCol, int cursorRow,
            bool visible) override;
  void announce(std::string_view words) override { announced.emplace_back(words); }
  void setBusy(bool on) override { busy = on; }
  void setHint(std::string_view words) override { hint = words; }
  bool busy = false;
  std::string hint;
  // What the last frame showed at a cell (1-based), as video memory: character, attribute.
  uint8_t shownChar(int col, int row) const {
    return shown[size_t(((row - 1) * 80 + col - 1) * 2)];
  }
  uint8_t shownAttr(int col, int row) const {
    return shown[size_t(((row - 1) * 80 + col - 1) * 2 + 1)];
  }
  std::vector<uint8_t> shown;
  int framesShown = 0;
  int cursorCol = 0, cursorRow = 0;
  bool cursorVisible = false;
  std::vector<std::string> announced;

 private:
  enum class Kind { Bytes, Check, DuringWait, Resize, Hangup };
  struct Step {
    Kind kind;
    std::string data;
    int gapMs = 0;
    std::function<void()> action;
    TermSize size;
  };
  WaitResult runStep(bool wantInput, int64_t timeoutUs);

  FakeClock& clock_;
  std::deque<Step> script_;
  std::string pending_;
  std::string out_;
  TerminalTraits traits_{ColourMode::Xterm256, true};
  TermSize size_;
  bool entered_ = false;
  int enterCount_ = 0;
  bool cells_ = false;
};

}  // namespace platform

// The PC console as the toolkit sees it, put together from parts with one job each: the text
// screen, the event reader over keyboard and mouse, the frame output, the timed waits, the
// hand-over of the terminal to a child process, and plain output once the screen is left.
// A new host implements the platform's interfaces (terminal, clock, speaker); this stays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/speaker.h"
#include "platform/terminal.h"
#include "screen/event_reader.h"
#include "screen/frame_output.h"
#include "screen/keys.h"
#include "screen/plain_output.h"
#include "screen/text_screen.h"
#include "screen/timed_waits.h"

namespace screen {

class Console {
 public:
  Console(platform::Terminal& terminal, platform::Clock& clock,
          platform::Speaker* speaker = nullptr);
  ~Console();

  // The program's name, for the notice shown while the terminal is too small.
  void setProgramName(std::string name) { frames_.setProgramName(std::move(name)); }
  // Takes the terminal over (raw mode, alternate screen) and gives it back.
  void start();
  void stop();

  TextScreen& screen() { return screen_; }
  platform::Clock& clock() { return clock_; }
  platform::Terminal& terminal() { return terminal_; }
  platform::Speaker& speaker() { return *speaker_; }

  // Blocks until the user does something. Draws the screen first; a resize repaints it and a
  // hangup throws Hangup.
  Event nextEvent();
  void delay(int ms) { waits_.delay(ms); }
  void delayUntil(int64_t deadlineUs) { waits_.delayUntil(deadlineUs); }
  int64_t timelineNow() { return waits_.timelineNow(); }
  void beep() { waits_.beep(); }
  // Discards every pending input byte and half-read sequence, without waiting.
  void flushKeyboard() { reader_.flush(); }
  // Brings the terminal up to date with the screen, and says what was announced meanwhile.
  void render();
  // Words (in the PC character set) for a screen reader, said with the next frame: a newer
  // announcement of the same frame is added after the older ones.
  void announce(std::string_view pcText);
  // The user is in the middle of something (see Terminal::setBusy); returns what was before.
  bool setBusy(bool busy) {
    bool was = busy_;
    if (busy != busy_) terminal_.setBusy(busy);
    busy_ = busy;
    return was;
  }
  // How to go on from here, for a host that shows it beside the screen (see Terminal::setHint).
  void setHint(std::string_view words) { terminal_.setHint(words); }
  // The terminal's contents are unknown (after a child process): repaint all of it.
  void repaintAll();
  // What the frames have cost so far.
  const Renderer::Counters& frames() const { return frames_.total(); }
  const Renderer::Counters& lastFrame() const { return frames_.lastFrame(); }

  // The terminal to a child process and back: the user's modes while the child runs;
  // afterwards the size is read afresh and the whole screen repainted.
  void handOver();
  void takeBack();

  // Console output after stop() or handOver(): a colour, a cleared screen, lines of text.
  void consoleColour(uint8_t attr) { plain_.colour(attr); }
  void consoleDefaultColour() { plain_.defaultColour(); }
  void consoleClear() { plain_.clear(); }
  void consoleScrollAway() { plain_.scrollAway(); }
  void consoleLine(std::string_view text) { plain_.line(text); }
  void consoleFinish() { plain_.finish(); }
  // The console output of a hand-over or of the end is written: once it has reached the
  // terminal, the user's keys have their own meaning again (a Ctrl-C cannot throw it away).
  void settle() { terminal_.settle(); }

 private:
  platform::Terminal& terminal_;
  platform::Clock& clock_;
  platform::NullSpeaker silent_;
  platform::Speaker* speaker_;
  TextScreen screen_;
  EventReader reader_;
  FrameOutput frames_;
  TimedWaits waits_;
  PlainOutput plain_;
  static constexpr size_t kMaxWords = 1000;
  // One announcement's PC characters at most, and so the most a frame's words can take (a PC
  // character is up to 3 bytes of UTF-8).
  static constexpr size_t kMaxAnnouncement = 300;
  static constexpr size_t kWordsCapacity = kMaxWords + 2 + 3 * kMaxAnnouncement;
  std::string words_;
  bool started_ = false;
  bool busy_ = false;

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
};

}  // namespace screen

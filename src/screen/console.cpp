#include "screen/console.h"

#include <algorithm>

#include "screen/glyphs.h"

namespace screen {

Console::Console(platform::Terminal& terminal, platform::Clock& clock, platform::Speaker* speaker)
    : terminal_(terminal),
      clock_(clock),
      speaker_(speaker ? speaker : &silent_),
      reader_(terminal, clock),
      frames_(terminal),
      waits_(
          terminal, clock, *speaker_, [this] { render(); }, [this] { repaintAll(); }),
      plain_(terminal) {
  // A frame's words fit in one buffer, taken once: a frame never allocates for them.
  words_.reserve(kWordsCapacity);
}

Console::~Console() { stop(); }

void Console::start() {
  if (started_) return;
  terminal_.enter();
  frames_.repaintAll();
  started_ = true;
}

void Console::stop() {
  if (!started_) return;
  terminal_.leave();
  started_ = false;
}

void Console::render() {
  if (started_) {
    frames_.render(screen_);
    if (!words_.empty()) terminal_.announce(words_);
  }
  words_.clear();
}

void Console::announce(std::string_view pcText) {
  size_t from = pcText.find_first_not_of(' ');
  size_t to = pcText.find_last_not_of(' ');
  // A flood of words in one frame (a key storm) is cut short.
  if (from == std::string_view::npos || words_.size() > kMaxWords) return;
  if (!words_.empty()) words_ += ". ";
  text::AppendPcAsUtf8(words_, pcText.substr(from, std::min(to - from + 1, kMaxAnnouncement)));
}

void Console::repaintAll() { frames_.repaintAll(); }

Event Console::nextEvent() {
  waits_.breakChain();
  Event ev;
  while (!reader_.take(ev, frames_.size())) {
    render();
    int64_t timeout = reader_.pasting()      ? int64_t(EventReader::kPasteWaitMs) * 1000
                      : reader_.incomplete() ? int64_t(EventReader::kEscWaitMs) * 1000
                                             : -1;
    switch (terminal_.wait(true, timeout)) {
      case platform::WaitResult::Input:
        reader_.read();
        break;
      case platform::WaitResult::Resize:
        repaintAll();
        break;
      case platform::WaitResult::Timeout:
        reader_.timeout();
        break;
      case platform::WaitResult::Hangup:
        throw Hangup{};
    }
  }
  return ev;
}

// The child's blank screen is not drawn cell by cell: the plain output clears it.
void Console::handOver() {
  waits_.breakChain();
  terminal_.suspend();
}

void Console::takeBack() {
  waits_.breakChain();
  terminal_.resume();
  repaintAll();
  flushKeyboard();
}

}  // namespace screen

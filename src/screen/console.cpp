#include "screen/console.h"

namespace tui {

Console::Console(platform::Terminal& terminal, platform::Clock& clock, platform::Speaker* speaker)
    : terminal_(terminal),
      clock_(clock),
      speaker_(speaker ? speaker : &silent_),
      reader_(terminal, clock),
      frames_(terminal),
      waits_(
          terminal, clock, *speaker_, [this] { render(); }, [this] { repaintAll(); }),
      plain_(terminal) {}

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
  if (started_) frames_.render(screen_);
}

void Console::repaintAll() { frames_.repaintAll(); }

Event Console::nextEvent() {
  Event ev;
  while (!reader_.take(ev, frames_.size())) {
    render();
    int64_t timeout = reader_.incomplete() ? int64_t(EventReader::kEscWaitMs) * 1000 : -1;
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
void Console::handOver() { terminal_.suspend(); }

void Console::takeBack() {
  terminal_.resume();
  repaintAll();
  flushKeyboard();
}

}  // namespace tui

// Frame output: brings the terminal up to date with the text screen, a frame at a time, at the
// terminal's size of the moment.
#pragma once

#include <string>

#include "platform/terminal.h"
#include "screen/renderer.h"
#include "screen/text_screen.h"

namespace tui {

class FrameOutput {
 public:
  explicit FrameOutput(platform::Terminal& terminal)
      : terminal_(terminal), renderer_(terminal.traits()) {}

  void setProgramName(std::string name) { renderer_.setProgramName(std::move(name)); }
  // Writes what changed, in one write.
  void render(const TextScreen& screen);
  // The terminal's size and contents are unknown (a resize, a continue, a child process): the
  // size is read afresh and the next frame repaints everything.
  void repaintAll();
  platform::TermSize size() const { return size_; }
  const Renderer::Counters& lastFrame() const { return renderer_.lastFrame(); }
  const Renderer::Counters& total() const { return renderer_.total(); }

 private:
  platform::Terminal& terminal_;
  Renderer renderer_;
  platform::TermSize size_;
};

}  // namespace tui

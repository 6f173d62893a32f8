// Frame output: brings the terminal up to date with the text screen, a frame at a time, at the
// terminal's size of the moment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "screen/renderer.h"
#include "screen/text_screen.h"

namespace screen {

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
  // What the frames cost: bytes written to a terminal, or cells handed to a host that draws
  // them itself.
  const Renderer::Counters& lastFrame() const {
    return terminal_.cellDisplay() ? cellCounters_ : renderer_.lastFrame();
  }
  const Renderer::Counters& total() const {
    return terminal_.cellDisplay() ? cellTotal_ : renderer_.total();
  }

 private:
  void showCells(platform::CellDisplay& display, const TextScreen& screen);

  platform::Terminal& terminal_;
  Renderer renderer_;
  platform::TermSize size_;
  // What a cell display was last given, as video memory.
  std::vector<uint8_t> video_;
  bool cellsValid_ = false;
  bool noticeShown_ = false;
  struct Cursor {
    int col = 0, row = 0;
    bool visible = false;
    bool operator==(const Cursor&) const = default;
  };
  Cursor cursorShown_;
  Renderer::Counters cellCounters_, cellTotal_;
};

}  // namespace screen

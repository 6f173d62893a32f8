#include "screen/frame_output.h"

namespace tui {

void FrameOutput::render(const TextScreen& screen) {
  std::string out = renderer_.frame(screen, size_);
  if (!out.empty()) terminal_.write(out);
}

void FrameOutput::repaintAll() {
  size_ = terminal_.size();
  renderer_.invalidate();
}

}  // namespace tui

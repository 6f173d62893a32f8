// Plain console output, once the screen has been left or handed to a child: a colour, a
// cleared screen, lines of text in the PC character set.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/terminal.h"

namespace tui {

class PlainOutput {
 public:
  explicit PlainOutput(platform::Terminal& terminal) : terminal_(terminal) {}
  void colour(uint8_t attr);
  void clear();
  void line(std::string_view text);
  // The colours reset and the cursor shown.
  void finish();

 private:
  platform::Terminal& terminal_;
};

}  // namespace tui

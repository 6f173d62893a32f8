// Plain console output, once the screen has been left or handed to a child: a colour, a
// cleared screen, lines of text in the PC character set. A host that draws cells itself gets
// them as a teletype would leave them on the PC's screen.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/terminal.h"
#include "screen/text_screen.h"

namespace screen {

class PlainOutput {
 public:
  explicit PlainOutput(platform::Terminal& terminal) : terminal_(terminal) {}
  void colour(uint8_t attr);
  // The terminal's own default colours, which the program has not changed.
  void defaultColour();
  void clear();
  // The user's text on the terminal's screen goes up into its scrollback, so that a clear
  // does not lose it there.
  void scrollAway();
  void line(std::string_view text);
  // The colours reset and the cursor shown.
  void finish();

 private:
  // The teletype for a cell display.
  void put(uint8_t ch);
  void newLine();
  void ensurePage();
  void show(platform::CellDisplay& display);

  platform::Terminal& terminal_;
  std::vector<uint8_t> page_;
  uint8_t attr_ = kPlainAttr;
  int col_ = 1, row_ = 1;
  bool cursor_ = false;
};

}  // namespace screen

// The program's messages: a message box with a single frame and its title, an empty first
// line, each text line centred in the box's text width (an empty one left empty), an empty
// last line, and OK.
#pragma once

#include <string>
#include <vector>

#include "tui/window.h"
#include "ui/context.h"

namespace ui {

struct Message {
  std::string title;  // with a blank on each side
  int width = 40;     // the text width each line is centred in
  std::vector<std::string> lines;
  tui::WindowColours colours = {};
  bool closeIcon = true;
};

// In the run's console, its buttons in the run's form colours.
void ShowMessage(Context& ctx, const Message& message);

}  // namespace ui

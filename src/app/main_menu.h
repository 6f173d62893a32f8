#pragma once

#include <cstdint>

#include "ui/context.h"

namespace app {

// The choices of the main menu, and the one the annoyance trigger puts in their place.
enum MainMenuChoice : uint16_t {
  kConfigure = 1,
  kSelectBirds = 2,
  kCallBirds = 3,
  AnnoyChoice = 5,
  kDosShell = 91,
  kQuit = 99,
};

// The command loop: the menu, the annoyance trigger and the dispatch, until Quit.
void RunMainMenu(ui::Context& ctx);

}  // namespace app

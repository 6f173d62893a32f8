// The toolkit's shared look settings.
#pragma once

#include <cstdint>

namespace tui {

// The eight menu colours. Pick lists and directory lists take their entry colours from them.
enum MenuSlot {
  kMenuFrame = 1,
  kMenuTitle,
  kMenuIcons,
  kMenuBarHotkey,
  kMenuBarText,
  kMenuHotkey,
  kMenuText,
  kMenuDisabled,
};

struct Look {
  uint8_t menu[9] = {0, 11, 10, 10, 112, 112, 11, 9, 8};
};

Look& SharedLook();

}  // namespace tui

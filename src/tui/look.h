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

// The form colours: five groups of four. In groups 1-4: unfocused text, its hotkey
// characters, focused text, its hotkey characters; in group 5: field unfocused, field focused,
// unused, an item that cannot be used.
enum FormGroup { kFormLabels = 1, kFormButtons, kFormChoices, kFormLists, kFormFields };
enum FormShade { kUnfocused = 0, kUnfocusedHotkey, kFocused, kFocusedHotkey };

struct Look {
  uint8_t menu[9] = {0, 11, 10, 10, 112, 112, 11, 9, 8};
  uint8_t form[6][4] = {{0, 0, 0, 0},     {31, 30, 30, 30}, {32, 46, 47, 46},
                        {31, 30, 26, 30}, {15, 14, 10, 5},  {112, 112, 112, 8}};
};

Look& SharedLook();
// Sets one group of the form colours.
void SetFormColours(int group, uint8_t a, uint8_t b, uint8_t c, uint8_t d);

}  // namespace tui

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

// A program keeps one look for its whole run and hands it to the menus, lists and forms it
// makes; a change stays in force for every one made after it.
struct Look {
  uint8_t menu[9] = {0, 11, 10, 10, 112, 112, 11, 9, 8};
  uint8_t form[6][4] = {{0, 0, 0, 0},     {31, 30, 30, 30}, {32, 46, 47, 46},
                        {31, 30, 26, 30}, {15, 14, 10, 5},  {112, 112, 112, 8}};

  // Sets one group of the form colours.
  void setFormColours(int group, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    uint8_t* f = form[group];
    f[0] = a, f[1] = b, f[2] = c, f[3] = d;
  }
};

// The toolkit's defaults, where a program sets nothing else.
const Look& DefaultLook();

}  // namespace tui

// The toolkit's shared look settings.
#pragma once

#include <cstdint>

#include "screen/colour.h"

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

struct MenuColours {
  uint8_t frame, title, icons, barHotkey, barText, hotkey, text, disabled;
};

// Light shades on black, the bar black on grey.
inline constexpr MenuColours kDefaultMenuColours = {
    .frame = screen::Attr(screen::Colour::LightCyan, screen::Colour::Black),
    .title = screen::Attr(screen::Colour::LightGreen, screen::Colour::Black),
    .icons = screen::Attr(screen::Colour::LightGreen, screen::Colour::Black),
    .barHotkey = screen::Attr(screen::Colour::Black, screen::Colour::LightGrey),
    .barText = screen::Attr(screen::Colour::Black, screen::Colour::LightGrey),
    .hotkey = screen::Attr(screen::Colour::LightCyan, screen::Colour::Black),
    .text = screen::Attr(screen::Colour::LightBlue, screen::Colour::Black),
    .disabled = screen::Attr(screen::Colour::DarkGrey, screen::Colour::Black),
};

// The form colours: five groups of four. In groups 1-4: unfocused text, its hotkey
// characters, focused text, its hotkey characters; in group 5: field unfocused, field focused,
// unused, an item that cannot be used.
enum FormGroup { kFormLabels = 1, kFormButtons, kFormChoices, kFormLists, kFormFields };
enum FormShade { kUnfocused = 0, kUnfocusedHotkey, kFocused, kFocusedHotkey };
// Group 5's four, by what they colour there.
enum FieldShade { kFieldUnfocused = 0, kFieldFocused, kFieldUnused, kFieldUnusable };
// A list field's highlighted entry while the field has no focus takes group 4's unfocused
// hotkey shade: the one shade between plain and focused.
inline constexpr FormShade kListLitUnfocused = kUnfocusedHotkey;

struct FormColours {
  uint8_t unfocused, unfocusedHotkey, focused, focusedHotkey;
};

// A program keeps one look for its whole run and hands it to the menus, lists and forms it
// makes; a change stays in force for every one made after it.
struct Look {
  Look();

  uint8_t menu[9];     // by MenuSlot
  uint8_t form[6][4];  // by FormGroup and FormShade

  void setMenuColours(const MenuColours& c);
  // Sets one group of the form colours.
  void setFormColours(int group, const FormColours& c);
  FormColours formColours(int group) const;
};

// The toolkit's defaults, where a program sets nothing else.
const Look& DefaultLook();

}  // namespace tui

// Labels with a hotkey: the letter between tildes is shown highlighted ("  ~O~K  "), and the
// tildes are not shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

class Window;

// The label as shown, without the tildes.
std::string LabelShown(std::string_view label);
// The label as a screen reader should say it: without the tildes, the blanks around it and
// runs of blanks inside.
std::string LabelSpoken(std::string_view label);
// How many characters of blanks a text starts with, where its first letter stands (0 for a
// text of blanks alone): the cursor goes there for a screen reader.
int LeadingBlanks(std::string_view text, std::string_view blanks = " ");
// The hotkey letter, or 0 for none.
char LabelHotkey(std::string_view label);
// Whether a keystroke is a hotkey letter, in either case.
bool IsHotkey(char hotkey, uint16_t code);
// Writes the label at an interior place, the hotkey part in lit; at most width cells (-1: all).
// Returns the cells written.
int WriteLabel(Window& w, int col, int row, std::string_view label, uint8_t normal, uint8_t lit,
               int width = -1);

}  // namespace tui

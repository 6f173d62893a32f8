/*
 * Works on labels whose hotkey letter stands between tildes: strips them for display or speech,
 * finds the letter, compares it with a keystroke and writes the label in two colours. Nothing is
 * kept between calls.
 */
#include "tui/hotkey.h"

#include <cctype>

#include "tui/window.h"

namespace tui {

int LeadingBlanks(std::string_view text, std::string_view blanks) {
  size_t lead = text.find_first_not_of(blanks);
  return lead == std::string_view::npos ? 0 : int(lead);
}

std::string LabelSpoken(std::string_view label) {
  std::string out;
  for (char c : LabelShown(label)) {
    // Skips leading and repeated blanks, so at most one is left at the end for the check below: "
    // ~O~K  " becomes "OK".
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string LabelShown(std::string_view label) {
  std::string s;
  for (char c : label)
    if (c != '~') s += c;
  return s;
}

char LabelHotkey(std::string_view label) {
  size_t at = label.find('~');
  return at != std::string_view::npos && at + 1 < label.size() ? label[at + 1] : 0;
}

bool IsHotkey(char hotkey, uint16_t code) {
  // Codes from 256 up are not characters, and std::tolower is only defined for unsigned char
  // values and EOF.
  return hotkey && code > 0 && code < 256 &&
         std::tolower(uint8_t(hotkey)) == std::tolower(int(code));
}

int WriteLabel(Window& w, int col, int row, std::string_view label, uint8_t normal, uint8_t lit,
               int width) {
  int c = 0;
  bool inHotkey = false;
  for (char ch : label) {
    if (ch == '~') {
      inHotkey = !inHotkey;
      continue;
    }
    if (width >= 0 && c >= width) break;
    w.write(col + c++, row, std::string_view(&ch, 1), inHotkey ? lit : normal);
  }
  return c;
}

}  // namespace tui

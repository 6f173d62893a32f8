#include "platform/windows_input.h"

namespace platform {
namespace {

constexpr DWORD kAlt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr DWORD kCtrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;

// xterm's modifier parameter: 1 + Shift + 2 Alt + 4 Ctrl.
int Modifiers(DWORD state) {
  return 1 + ((state & SHIFT_PRESSED) ? 1 : 0) + ((state & kAlt) ? 2 : 0) +
         ((state & kCtrl) ? 4 : 0);
}

void Csi(std::string& out, int number, int mods, char final) {
  out += "\x1b[";
  if (number > 1 || mods > 1) out += std::to_string(number);
  if (mods > 1) {
    out += ';';
    out += std::to_string(mods);
  }
  out += final;
}

}  // namespace

void ConsoleInputTranslator::character(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | cp >> 18);
    out += char(0x80 | (cp >> 12 & 0x3F));
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

void ConsoleInputTranslator::key(const KEY_EVENT_RECORD& k, std::string& out) {
  if (!k.bKeyDown) return;
  DWORD state = k.dwControlKeyState;
  int mods = Modifiers(state);
  std::string one;
  switch (k.wVirtualKeyCode) {
    case VK_UP:
      Csi(one, 1, mods, 'A');
      break;
    case VK_DOWN:
      Csi(one, 1, mods, 'B');
      break;
    case VK_RIGHT:
      Csi(one, 1, mods, 'C');
      break;
    case VK_LEFT:
      Csi(one, 1, mods, 'D');
      break;
    case VK_HOME:
      Csi(one, 1, mods, 'H');
      break;
    case VK_END:
      Csi(one, 1, mods, 'F');
      break;
    case VK_INSERT:
      Csi(one, 2, mods, '~');
      break;
    case VK_DELETE:
      Csi(one, 3, mods, '~');
      break;
    case VK_PRIOR:
      Csi(one, 5, mods, '~');
      break;
    case VK_NEXT:
      Csi(one, 6, mods, '~');
      break;
    case VK_F1:
    case VK_F2:
    case VK_F3:
    case VK_F4:
      // SS3 P to S, or CSI 1 ; mods P with a modifier.
      if (mods > 1) {
        Csi(one, 1, mods, char('P' + (k.wVirtualKeyCode - VK_F1)));
      } else {
        one = std::string("\x1bO") + char('P' + (k.wVirtualKeyCode - VK_F1));
      }
      break;
    case VK_F5:
    case VK_F6:
    case VK_F7:
    case VK_F8:
    case VK_F9:
    case VK_F10:
    case VK_F11:
    case VK_F12: {
      static const int kNumbers[] = {15, 17, 18, 19, 20, 21, 23, 24};
      Csi(one, kNumbers[k.wVirtualKeyCode - VK_F5], mods, '~');
      break;
    }
    case VK_TAB:
      one = (state & SHIFT_PRESSED) ? "\x1b[Z" : "\t";
      break;
    default: {
      wchar_t c = k.uChar.UnicodeChar;
      if (c == 0) return;  // a modifier alone, a dead key
      if (c >= 0xD800 && c < 0xDC00) {
        highSurrogate_ = c;
        return;
      }
      char32_t cp = c;
      if (c >= 0xDC00 && c < 0xE000) {
        if (!highSurrogate_) return;
        cp = 0x10000 + ((char32_t(highSurrogate_) - 0xD800) << 10) + (c - 0xDC00);
      }
      highSurrogate_ = 0;
      // AltGr is Right Alt with Left Ctrl and gives a character: that is the character. Alt
      // alone with a key is Alt and the key, as ESC and the key.
      bool altGr = (state & RIGHT_ALT_PRESSED) && (state & LEFT_CTRL_PRESSED);
      if ((state & kAlt) && !altGr && !(state & kCtrl)) one += '\x1b';
      character(cp, one);
    }
  }
  for (WORD i = 0; i < (k.wRepeatCount ? k.wRepeatCount : 1); ++i) out += one;
}

void ConsoleInputTranslator::mouse(const MOUSE_EVENT_RECORD& m, std::string& out, int left,
                                   int top) {
  int col = m.dwMousePosition.X - left + 1;
  int row = m.dwMousePosition.Y - top + 1;
  auto report = [&](int button, bool release) {
    out += "\x1b[<";
    out += std::to_string(button);
    out += ';';
    out += std::to_string(col);
    out += ';';
    out += std::to_string(row);
    out += release ? 'm' : 'M';
  };
  if (m.dwEventFlags & MOUSE_WHEELED) {
    // The high word is the distance, positive away from the user: up.
    report(short(HIWORD(m.dwButtonState)) > 0 ? 64 : 65, false);
    return;
  }
  if (m.dwEventFlags & MOUSE_HWHEELED) return;
  DWORD now = m.dwButtonState & 0xFFFF;
  DWORD was = buttons_;
  buttons_ = now;
  constexpr DWORD kLeft = FROM_LEFT_1ST_BUTTON_PRESSED;
  if ((m.dwEventFlags & MOUSE_MOVED) && now == was) {
    if (now & kLeft) report(32, false);  // a drag; moves without a button say nothing
    return;
  }
  // A double click's second press comes flagged as such: it is a press like the first, and
  // the program tells the double click by the time between them.
  if ((now & kLeft) && !(was & kLeft)) report(0, false);
  if (!(now & kLeft) && (was & kLeft)) report(0, true);
  DWORD others = RIGHTMOST_BUTTON_PRESSED | FROM_LEFT_2ND_BUTTON_PRESSED;
  if ((now & others) & ~(was & others)) report((now & RIGHTMOST_BUTTON_PRESSED) ? 2 : 1, false);
  if ((was & others) & ~(now & others)) report(2, true);
}

bool ConsoleInputTranslator::translate(const INPUT_RECORD& record, std::string& out, int left,
                                       int top) {
  switch (record.EventType) {
    case KEY_EVENT:
      key(record.Event.KeyEvent, out);
      return false;
    case MOUSE_EVENT:
      mouse(record.Event.MouseEvent, out, left, top);
      return false;
    case WINDOW_BUFFER_SIZE_EVENT:
      return true;
    default:  // focus and menu events
      return false;
  }
}

}  // namespace platform

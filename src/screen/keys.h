// Keystroke and event codes: plain characters, 256 + BIOS scan code for extended keys, and the
// mouse and window codes.
#pragma once

#include <cstdint>

namespace screen {

enum Key : uint16_t {
  kNoKey = 0,
  kBackspace = 8,
  kTab = 9,
  kEnter = 13,
  kEsc = 27,
  kSpace = 32,
  kShiftTab = 256 + 15,
  kAltT = 256 + 20,
  kAltU = 256 + 22,
  kF1 = 256 + 59,
  kF5 = 256 + 63,
  kF10 = 256 + 68,
  kHome = 256 + 71,
  kUp = 256 + 72,
  kPgUp = 256 + 73,
  kLeft = 256 + 75,
  kRight = 256 + 77,
  kEnd = 256 + 79,
  kDown = 256 + 80,
  kPgDn = 256 + 81,
  kIns = 256 + 82,
  kDel = 256 + 83,
  kCtrlF5 = 256 + 98,
  kAltF5 = 256 + 108,
  kCtrlPgDn = 256 + 118,
  kCtrlPgUp = 256 + 132,
  kF11 = 256 + 133,
  kF12 = 256 + 134,

  // Mouse: the press of the left button, its release, motion with it held, the second press of
  // a double click, and a press of another button.
  kMouseDown = 513,
  kMouseOther = 514,
  kMouseUp = 516,
  kMouseDrag = 517,
  // A notch of the mouse wheel, up or down, at the pointer's cell.
  kWheelUp = 518,
  kWheelDown = 519,
  kDoubleClick = 523,

  kWindowClosed = 600,
  kWindowDragged = 601,
};

inline bool IsMouse(uint16_t code) { return code >= kMouseDown && code <= kDoubleClick; }
// Where a list scrolls, a notch of the wheel moves as an arrow key does.
inline uint16_t WheelAsArrow(uint16_t code) {
  return code == kWheelUp ? uint16_t(kUp) : code == kWheelDown ? uint16_t(kDown) : code;
}

// An event from the event reader: a keystroke code, and for mouse codes the pointer's cell on
// the 80 x 25 screen (1-based).
struct Event {
  uint16_t code = kNoKey;
  int col = 0;
  int row = 0;
};

}  // namespace screen

// The Windows console's input records as the bytes an xterm sends for the same keys and mouse
// actions, which the program's input parser already reads: one reader for every host.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

class ConsoleInputTranslator {
 public:
  // Appends the bytes of one record to out. Mouse cells count from the window's top-left
  // corner at (left, top) of the screen buffer. Returns true for a change of the buffer's size.
  bool translate(const INPUT_RECORD& record, std::string& out, int left = 0, int top = 0);

 private:
  void key(const KEY_EVENT_RECORD& k, std::string& out);
  void mouse(const MOUSE_EVENT_RECORD& m, std::string& out, int left, int top);
  void character(char32_t cp, std::string& out);

  DWORD buttons_ = 0;
  wchar_t highSurrogate_ = 0;
};

}  // namespace platform

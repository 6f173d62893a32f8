/*
 * Passes the terminal's calls on to the page's host object through small JavaScript functions.
 * Input is awaited with wait(), which suspends the C++ code while the page's events run, and then
 * fetched with read(). The screen goes out as cells, words as UTF-8 with their length.
 */
#include "platform/web_terminal.h"

#include <emscripten.h>

#include "platform/page_protocol.h"

// The page's side (web/warbalon-page.js) provides Module.warbalonHost. The names in brackets
// survive the JavaScript minifier.
EM_ASYNC_JS(int, warbalon_wait, (int wantInput, double timeoutMs),
            { return await Module["warbalonHost"]["wait"](wantInput, timeoutMs); });
EM_JS(int, warbalon_read, (char* buf, int len), {
  const bytes = Module["warbalonHost"]["take"](len);
  HEAPU8.set(bytes, buf);
  return bytes.length;
});
// The page gets a view into the program's memory, not a copy: 4000 bytes for 80 x 25 cells.
EM_JS(void, warbalon_show, (const unsigned char* cells, int count, int col, int row, int visible), {
  Module["warbalonHost"]["show"](HEAPU8.subarray(cells, cells + count), col, row, !!visible);
});
EM_JS(void, warbalon_busy, (int busy), { Module["warbalonHost"]["busy"](busy); });
// The length goes along because a string_view need not end in a zero byte.
EM_JS(void, warbalon_hint, (const char* words, int len),
      { Module["warbalonHost"]["hint"](UTF8ToString(words, len)); });
EM_JS(void, warbalon_announce, (const char* words, int len),
      { Module["warbalonHost"]["announce"](UTF8ToString(words, len)); });

namespace platform {

// Microseconds become milliseconds with their fraction (2500 is 2.5), and any negative limit
// becomes -1. Hangup is never reported here.
WaitResult WebTerminal::wait(bool wantInput, int64_t timeoutUs) {
  switch (warbalon_wait(wantInput ? 1 : 0, timeoutUs < 0 ? -1.0 : double(timeoutUs) / 1000.0)) {
    case kPageInput:
      return WaitResult::Input;
    case kPageResize:
      return WaitResult::Resize;
    default:
      return WaitResult::Timeout;
  }
}

ssize_t WebTerminal::read(char* buf, size_t len) { return warbalon_read(buf, int(len)); }

void WebTerminal::show(const uint8_t* cells, int cols, int rows, int cursorCol, int cursorRow,
                       bool visible) {
  warbalon_show(cells, cols * rows * 2, cursorCol, cursorRow, visible ? 1 : 0);
}

void WebTerminal::announce(std::string_view words) {
  warbalon_announce(words.data(), int(words.size()));
}

void WebTerminal::setBusy(bool busy) { warbalon_busy(busy ? 1 : 0); }

void WebTerminal::setHint(std::string_view words) {
  warbalon_hint(words.data(), int(words.size()));
}

}  // namespace platform

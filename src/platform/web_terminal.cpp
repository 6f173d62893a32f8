#include "platform/web_terminal.h"

#include <emscripten.h>

// The page's side (web/warbalon-page.js) provides Module.warbalonHost.
EM_ASYNC_JS(int, warbalon_wait, (int wantInput, double timeoutMs),
            { return await Module.warbalonHost.wait(wantInput, timeoutMs); });
EM_JS(int, warbalon_read, (char* buf, int len), {
  const bytes = Module.warbalonHost.take(len);
  HEAPU8.set(bytes, buf);
  return bytes.length;
});
EM_JS(void, warbalon_write, (const char* data, int len),
      { Module.warbalonHost.write(HEAPU8.slice(data, data + len)); });

namespace platform {
namespace {

// The same modes a real terminal is given; the page's terminal starts fresh, so there is
// nothing of the user's to save.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kLeave[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

}  // namespace

void WebTerminal::enter() {
  if (entered_) return;
  write(kEnter);
  entered_ = true;
}

void WebTerminal::leave() {
  if (!entered_) return;
  write(kLeave);
  entered_ = false;
}

WaitResult WebTerminal::wait(bool wantInput, int64_t timeoutUs) {
  switch (warbalon_wait(wantInput ? 1 : 0, timeoutUs < 0 ? -1.0 : double(timeoutUs) / 1000.0)) {
    case 0:
      return WaitResult::Input;
    case 1:
      return WaitResult::Resize;
    default:
      return WaitResult::Timeout;
  }
}

ssize_t WebTerminal::read(char* buf, size_t len) { return warbalon_read(buf, int(len)); }

void WebTerminal::write(std::string_view bytes) {
  if (!bytes.empty()) warbalon_write(bytes.data(), int(bytes.size()));
}

}  // namespace platform

#include "platform/web_speaker.h"

#include <emscripten.h>

#include "platform/page_protocol.h"

EM_JS(void, warbalon_sound, (int what, double hz, double atMs),
      { Module["warbalonHost"]["sound"](what, hz, atMs); });

namespace platform {
namespace {

double Ms(int64_t us) { return double(us) / 1000.0; }

}  // namespace

// The page plays the PC timer's frequency, as every speaker does.
void WebSpeaker::start(unsigned hz, int64_t atUs) {
  warbalon_sound(kPageToneStart, PcTimerHz(hz), Ms(atUs));
}
void WebSpeaker::stop(int64_t atUs) { warbalon_sound(kPageToneStop, 0, Ms(atUs)); }
void WebSpeaker::beginRun(int64_t atUs) { warbalon_sound(kPageRunBegins, 0, Ms(atUs)); }
void WebSpeaker::endRun(int64_t atUs) { warbalon_sound(kPageRunEnds, 0, Ms(atUs)); }

}  // namespace platform

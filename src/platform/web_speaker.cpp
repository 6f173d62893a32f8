#include "platform/web_speaker.h"

#include <emscripten.h>

EM_JS(void, warbalon_sound, (int what, double hz, double atMs),
      { Module["warbalonHost"]["sound"](what, hz, atMs); });

namespace platform {
namespace {

enum { kStart = 0, kStop = 1, kBeginRun = 2, kEndRun = 3 };
double Ms(int64_t us) { return double(us) / 1000.0; }

}  // namespace

void WebSpeaker::start(unsigned hz, int64_t atUs) { warbalon_sound(kStart, hz, Ms(atUs)); }
void WebSpeaker::stop(int64_t atUs) { warbalon_sound(kStop, 0, Ms(atUs)); }
void WebSpeaker::beginRun(int64_t atUs) { warbalon_sound(kBeginRun, 0, Ms(atUs)); }
void WebSpeaker::endRun(int64_t atUs) { warbalon_sound(kEndRun, 0, Ms(atUs)); }

}  // namespace platform

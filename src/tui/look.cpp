#include "tui/look.h"

namespace tui {

Look& SharedLook() {
  static Look look;
  return look;
}

void SetFormColours(int group, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  uint8_t* f = SharedLook().form[group];
  f[0] = a, f[1] = b, f[2] = c, f[3] = d;
}

}  // namespace tui

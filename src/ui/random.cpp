/*
 * A linear congruential generator whose whole state is the public 32-bit seed, so equal seeds give
 * equal sequences.
 */
#include "ui/random.h"

namespace ui {

void Random::ReseedFromClock(platform::Clock& clock) {
  platform::TimeOfDay t = clock.timeOfDay();
  uint32_t cx = uint32_t(t.hour) << 8 | uint32_t(t.minute);
  uint32_t dx = uint32_t(t.second) << 8 | uint32_t(t.hundredths);
  // At 08:00:03.00 cx is 0x0800 and dx 0x0300, giving 0x03000800.
  seed = dx << 16 | cx;
}

uint16_t Random::RandomBelow(uint16_t n) {
  seed = seed * 134775813u + 1u;
  if (n == 0) return 0;
  return uint16_t((seed >> 16) % n);
}

}  // namespace ui

// The program's one random generator, seeded from the time of day.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace ui {

class Random {
 public:
  uint32_t seed = 0;

  // The seed from the DOS time of day: the low half from hour and minute, the high half from
  // second and hundredths.
  void ReseedFromClock(platform::Clock& clock);
  // Advances the seed and returns its high 16 bits modulo n (0 when n is 0).
  uint16_t RandomBelow(uint16_t n);
};

}  // namespace ui

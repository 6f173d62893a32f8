/*
 * Pins the generator's exact arithmetic, draw by draw, and the way a clock reading becomes a seed.
 * From seed 1 the first step gives 134775814, whose high half is 2056, and modulo 1000 that is 56.
 */
#include "ui/random.h"

#include <gtest/gtest.h>

#include "fake_clock.h"

// Worked out by hand from seed := seed * 134775813 + 1 (mod 2^32), the high half modulo n.
TEST(Random, KnownSeedGivesKnownSequence) {
  ui::Random r;
  r.seed = 1;
  const uint16_t want[] = {56, 429, 276, 886, 17, 885, 603, 395, 896, 374};
  for (uint16_t w : want) EXPECT_EQ(r.RandomBelow(1000), w);
  EXPECT_EQ(r.seed, 352239543u);
  r.seed = 0;
  EXPECT_EQ(r.RandomBelow(65535), 0);
  EXPECT_EQ(r.seed, 1u);
  EXPECT_EQ(r.RandomBelow(0), 0) << "n = 0 gives 0 but still advances";
  EXPECT_EQ(r.seed, 134775814u);
  r.seed = 0xFFFFFFFFu;
  EXPECT_EQ(r.RandomBelow(65535), 0xF7F7) << "the product wraps at 2^32";
}

TEST(Random, ReseedFromClockPacksTheDosTimeOfDay) {
  platform::FakeClock clock;
  clock.setTimeOfDay(13, 45, 7, 99);
  ui::Random r;
  r.ReseedFromClock(clock);
  // Seconds, hundredths, hour and minute take one byte each from the top: 0x07630D2D here.
  EXPECT_EQ(r.seed, (uint32_t(7) << 24 | 99u << 16) | (13u << 8 | 45u));
}

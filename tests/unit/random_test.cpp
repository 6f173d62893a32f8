#include "ui/random.h"

#include <gtest/gtest.h>

#include "fake_clock.h"

TEST(Random, KnownSeedGivesKnownSequence) {
  ui::Random r;
  r.seed = 1;
  // seed := seed * 134775813 + 1 (mod 2^32); the result is the high half modulo n.
  uint32_t s = 1;
  for (int i = 0; i < 100; ++i) {
    s = s * 134775813u + 1u;
    ASSERT_EQ(r.RandomBelow(1000), (s >> 16) % 1000) << i;
  }
  r.seed = 0;
  EXPECT_EQ(r.RandomBelow(65535), 0);
  EXPECT_EQ(r.seed, 1u);
  EXPECT_EQ(r.RandomBelow(0), 0) << "n = 0 gives 0 but still advances";
  EXPECT_EQ(r.seed, 134775814u);
}

TEST(Random, ReseedFromClockPacksTheDosTimeOfDay) {
  platform::FakeClock clock;
  clock.setTimeOfDay(13, 45, 7, 99);
  ui::Random r;
  r.ReseedFromClock(clock);
  EXPECT_EQ(r.seed, (uint32_t(7) << 24 | 99u << 16) | (13u << 8 | 45u));
}

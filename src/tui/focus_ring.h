// Stepping round a ring of places (the items of a form, the lines of a menu) to the next one
// that can take the focus.
#pragma once

namespace tui {

// The place after `from` (0-based, dir +1 or -1) that canTake accepts, going round; from
// itself when none does.
template <typename CanTake>
int StepRing(int from, int dir, int n, CanTake canTake) {
  for (int k = 1; k <= n; ++k) {
    int i = ((from + dir * k) % n + n) % n;
    if (canTake(i)) return i;
  }
  return from;
}

}  // namespace tui

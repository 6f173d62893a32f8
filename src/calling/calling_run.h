#pragma once

#include <cstdint>

#include "ui/context.h"

namespace calling {

// Calls every selected bird with its run of random tones, or says that none is selected.
void CallBirds(ui::Context& ctx);
// Sounds the speaker at a frequency for a length in milliseconds from a moment of the timeline
// on, and silences it at the end, which it returns; 18 Hz or less is silence. It does not wait:
// a run hands each tone over while the one before it sounds.
int64_t PlayTone(ui::Context& ctx, uint16_t frequency, uint16_t length, int64_t atUs);

}  // namespace calling

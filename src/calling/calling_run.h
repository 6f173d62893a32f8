#pragma once

#include <cstdint>

#include "ui/context.h"

namespace calling {

// Calls every selected bird with its run of random tones, or says that none is selected.
void CallBirds(ui::Context& ctx);
// Sounds the speaker at a frequency for a length in milliseconds; 18 Hz or less is silence.
void PlayTone(ui::Context& ctx, uint16_t frequency, uint16_t length);

}  // namespace calling

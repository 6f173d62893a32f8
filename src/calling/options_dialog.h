#pragma once

#include "tui/form.h"
#include "ui/context.h"

namespace calling {

// The " Set Options " form: call duration, Annoy and Invisible Windows. OK or F10 stores all
// three; Cancel or Esc stores nothing. The key hook sees every event first.
void SetOptions(ui::Context& ctx, tui::Form::KeyHook keyHook);

}  // namespace calling

#pragma once

#include <cstdint>
#include <string>

#include "tui/form_code.h"
#include "ui/context.h"

namespace app {

// F1 in the main menu: the help viewer.
void HelpKeyHook(ui::Context& ctx, uint16_t helpContext);

// Every event of the options dialog: Alt-T shows the time box and becomes no key at all.
tui::FormCode TimeKeyHook(ui::Context& ctx, screen::Event& event);

// The time on a 12-hour clock, as the time box shows it: " 1:05:09 p.m.", "12:05:09 a.m.".
std::string TimeText(int hour, int minute, int second);

}  // namespace app

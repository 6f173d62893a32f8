#pragma once

#include <cstdint>

#include "ui/context.h"

namespace help {

// The help dialog: the topic list, Display, About and Exit, and the portrait of Hrodmar.
void RunHelpViewer(ui::Context& ctx);
void ShowHelpAbout(ui::Context& ctx);
// One topic in the blue page window.
void ShowTopicPage(ui::Context& ctx, const tui::StringList& titles, uint8_t topic);

}  // namespace help

// The bird roster, the selection the calling run works through, and the pick list between them.
#pragma once

#include "ui/context.h"

namespace calling {

// The roster with its eighteen names, and the selection empty.
void BuildBirdLists(ui::Context& ctx);
void ReleaseBirdLists(ui::Context& ctx);
// The roster as a pick list; when it closes, the selection is rebuilt from the tags.
void SelectBirds(ui::Context& ctx);

}  // namespace calling

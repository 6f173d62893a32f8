/*
 * Copies a Message into a tui::MessageBox on the stack, settings and lines first, and shows it
 * last.
 */
#include "ui/message.h"

#include "tui/message_box.h"
#include "ui/pad_centre.h"

namespace ui {

void ShowMessage(Context& ctx, const Message& m) {
  tui::MessageBox box(ctx.console, tui::kSingleFrame, m.title);
  box.setLook(ctx.look);
  box.setColours(m.colours);
  box.setCloseIcon(m.closeIcon);
  box.addLine("");
  // PadCentre would turn an empty line into m.width blanks.
  for (const std::string& line : m.lines) box.addLine(line.empty() ? "" : PadCentre(line, m.width));
  box.addLine("");
  box.show();
}

}  // namespace ui

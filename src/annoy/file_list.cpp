#include "annoy/annoyances.h"
#include "tui/directory_list.h"
#include "tui/message_box.h"
#include "ui/colours.h"
#include "ui/pad_centre.h"

namespace annoy {

void AnnoyingFileList(ui::Context& ctx) {
  {
    tui::MessageBox box(ctx.console, tui::kSingleFrame, " Annoying File List ");
    box.setColours(ui::colours::kAnnoy);
    box.addLine("");
    for (const char* line :
         {"As soon as you select OK, an annoying", "file list of the current directory will",
          "appear.  This file list serves no", "purpose whatsoever, other than to be",
          "extremely annoying to deal with."})
      box.addLine(ui::PadCentre(line, 40));
    box.addLine("");
    box.show();
  }
  {
    tui::DirectoryList list(ctx.console, ctx.files, ctx.look);
    tui::Window& w = list.window();
    // The title is the listing's mask.
    w.set({.x1 = 10,
           .y1 = 5,
           .x2 = 71,
           .y2 = 20,
           .colours = ui::colours::kAnnoy,
           .closeIcon = false});
    w.setResizable(true);
    list.read("*.*", platform::kAnyEntry);
    list.run();
  }
  ctx.FlushKeyboard();
}

}  // namespace annoy

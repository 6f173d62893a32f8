/*
 * Shows a warning box, then a resizable directory list over the current directory, and drops
 * whatever the user does in it.
 */
#include "annoy/annoyances.h"
#include "tui/directory_list.h"
#include "ui/colours.h"
#include "ui/message.h"

namespace annoy {

void AnnoyingFileList(ui::Context& ctx) {
  ui::ShowMessage(
      ctx,
      {.title = " Annoying File List ",
       .width = 40,
       .lines = {"As soon as you select OK, an annoying", "file list of the current directory will",
                 "appear.  This file list serves no", "purpose whatsoever, other than to be",
                 "extremely annoying to deal with."},
       .colours = ui::colours::kAnnoy});
  {
    // The inner block ends the list's life before the keyboard is flushed; w refers to the list's
    // own window and must not outlive it.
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

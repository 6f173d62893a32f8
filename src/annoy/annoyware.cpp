/*
 * Announces the annoyance in a message box, then hands the same context to one of seven routines
 * and returns when that one does.
 */
#include "annoy/annoyances.h"
#include "ui/message.h"

namespace annoy {

void ShowAnnoyWare(ui::Context& ctx) {
  // Reseeding comes before the draw below, which depends on it.
  ctx.ReseedFromClock();
  ui::ShowMessage(ctx, {.title = " AnnoyWare!!! ",
                        .width = 50,
                        .lines = {"Looks like you were silly enough to have",
                                  "the Annoy option turned ON.  Silly you.",
                                  "Well, sit back and enjoy...this could get", "pretty annoying."},
                        .closeIcon = false});
  // The draw runs from 0 to 6: 0 becomes case 1, the file list, and 6 becomes case 7, the CPU
  // rest.
  switch (ctx.RandomBelow(7) + 1) {
    case 1:
      AnnoyingFileList(ctx);
      break;
    case 2:
      FindTheMagicPope(ctx);
      break;
    case 3:
      AnnoyingWalrus(ctx);
      break;
    case 4:
      SuperLongDelay(ctx);
      break;
    case 5:
      AnnoyingPoetry(ctx);
      break;
    case 6:
      AnnoyingShamelessPlug(ctx);
      break;
    case 7:
      AnnoyingCpuRest(ctx);
      break;
  }
}

}  // namespace annoy

#include "annoy/annoyances.h"
#include "tui/message_box.h"
#include "ui/pad_centre.h"

namespace annoy {

void ShowAnnoyWare(ui::Context& ctx) {
  ctx.ReseedFromClock();
  {
    tui::MessageBox box(ctx.console, tui::kSingleFrame, " AnnoyWare!!! ");
    box.setCloseIcon(false);
    box.addLine("");
    for (const char* line :
         {"Looks like you were silly enough to have", "the Annoy option turned ON.  Silly you.",
          "Well, sit back and enjoy...this could get", "pretty annoying."})
      box.addLine(ui::PadCentre(line, 50));
    box.addLine("");
    box.show();
  }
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

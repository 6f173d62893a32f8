/*
 * Offers a pick list of names and then shows the same apology whatever was chosen, since the
 * result of the list is never looked at. The list lives in an inner block, so it is gone before
 * the apology opens.
 */
#include "annoy/annoyances.h"
#include "tui/pick_list.h"
#include "tui/string_list.h"
#include "ui/colours.h"
#include "ui/message.h"

namespace annoy {

void FindTheMagicPope(ui::Context& ctx) {
  {
    // Declared before the pick list that is built on it, so it is destroyed after that list.
    tui::StringList popes;
    for (const char* name :
         {"St. Morvath", "St. Ruvian I", "St. Aldo I", "St. Halmar", "St. Orbinius",
          "St. Emmerin I", "St. Galvanus", "St. Corvin", "St. Hesper I", "St. Tullo",
          "St. Merovald I", "St. Odric II", "St. Amabert III", "Tobin Ansgar II"})
      popes.append(name);
    tui::PickList list(ctx.console, popes, ctx.look);
    list.window().set({.x1 = 26,
                       .y1 = 8,
                       .x2 = 54,
                       .y2 = 17,
                       .title = " Find the Magic Pope ",
                       .colours = ui::colours::kAnnoy,
                       .closeIcon = false});
    // Wider than the window, which spans 29 columns (26 to 54), so no second column fits beside
    // the first.
    list.setColumnWidth(40);
    list.setTagging(false);
    list.run();  // whatever was picked, it was not the Magic Pope
  }
  ui::ShowMessage(ctx, {.title = " Sorry ",
                        .width = 40,
                        .lines = {"Sorry, that's not the Magic Pope.", "Better luck next time.", "",
                                  "For more fun with popes, try VESTRY!",
                                  "from Quillorax.  It's the ultimate", "in papal software."}});
}

}  // namespace annoy

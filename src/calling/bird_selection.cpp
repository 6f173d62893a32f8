/*
 * Keeps two lists in the context: the full roster and the birds chosen from it. The pick list
 * works on the roster itself and leaves its tags there as flags; the selection is a list of names
 * made from those flags, which the calling run then reads.
 */
#include "calling/bird_selection.h"

#include "tui/pick_list.h"
#include "ui/colours.h"

namespace calling {
namespace {

constexpr const char* kRoster[] = {
    "Bluejay",      "Chicken Hawk", "Common Moth", "Eagle", "Georgia Satyr", "Lycindae",
    "Meadow Brown", "Mockingbird",  "Monarch",     "Owl",   "Penguin",       "Pussycat Swallowtail",
    "Quail",        "Raven",        "Red Admiral", "Robin", "Sparrow",       "Tawny Emperor"};

}  // namespace

void BuildBirdLists(ui::Context& ctx) {
  ctx.BirdRoster.clear();
  for (const char* name : kRoster) ctx.BirdRoster.append(name);
  ctx.SelectedBirds.clear();
}

void ReleaseBirdLists(ui::Context& ctx) {
  ctx.BirdRoster.clear();
  ctx.SelectedBirds.clear();
}

void SelectBirds(ui::Context& ctx) {
  // Whatever was selected before is dropped, so closing the list with nothing tagged leaves no
  // birds to call.
  ctx.SelectedBirds.clear();
  {
    tui::PickList pick(ctx.console, ctx.BirdRoster, ctx.look);
    pick.window().set({.x1 = 11,
                       .y1 = 6,
                       .x2 = 69,
                       .y2 = 15,
                       .title = " Select Birds/Butterflies - Hit F10 When Done ",
                       .colours = ui::colours::kBirdList});
    pick.setColumnWidth(25);
    pick.setEntryColours(ui::colours::kBirdEntry, ui::colours::kBirdBar);
    pick.run();
    // Entries count from 1. Names are taken in roster order, whatever order they were tagged in.
    for (int32_t i = 1; i <= ctx.BirdRoster.count(); ++i)
      if (ctx.BirdRoster.flag(i, tui::StringList::kTagFlag))
        ctx.SelectedBirds.append(ctx.BirdRoster.text(i));
  }
  ctx.FlushKeyboard();
}

}  // namespace calling

// The walrus, the poem, the shameless plug and the CPU rest.
#include <string>
#include <vector>

#include "annoy/annoyances.h"
#include "tui/window.h"
#include "ui/colours.h"
#include "ui/message.h"

namespace annoy {
namespace {

// Common form of the three annoyances that are a single message: the annoy colours and no close
// icon, with the title, width and text left to the caller. The lines come by value so that they
// can be moved on into the message.
void ShowAnnoyingBox(ui::Context& ctx, const char* title, int width,
                     std::vector<std::string> lines) {
  ui::ShowMessage(ctx, {.title = title,
                        .width = width,
                        .lines = std::move(lines),
                        .colours = ui::colours::kAnnoy,
                        .closeIcon = false});
}

}  // namespace

void AnnoyingWalrus(ui::Context& ctx) {
  ShowAnnoyingBox(ctx, " Annoying Walrus  ", 40, {"The Walrus is Quentin."});
  // Drops keys still waiting, so that they do not reach whatever reads the keyboard next.
  ctx.FlushKeyboard();
}

void AnnoyingPoetry(ui::Context& ctx) {
  ShowAnnoyingBox(ctx, " Annoying Poetry by Pimblo Quaxter ", 50,
                  {"BIG AND SMALL", "", "Big is not small,", "Small is not big.",
                   "Big, small, big, small,", "Big, small, big."});
}

void AnnoyingShamelessPlug(ui::Context& ctx) {
  ShowAnnoyingBox(ctx, " Annoying Shameless Plug ", 40,
                  {"Thanks for using Warbalon.", "Now try Tallyzap, version 3.00",
                   "It's available on many fine BBSs."});
}

// Draws its own window instead of using the message box, because it ends by time and not by an
// answer from the user.
void AnnoyingCpuRest(ui::Context& ctx) {
  tui::Window w(ctx.console);
  w.set({.x1 = 15,
         .y1 = 8,
         .x2 = 65,
         .y2 = 15,
         .title = " Annoying CPU Rest ",
         .colours = ui::colours::kAnnoy,
         .closeIcon = false});
  w.openExploding();
  w.writeCentred(2, 1, 50, "All of the work that your CPU has been", ui::colours::kAnnoyText);
  w.writeCentred(3, 1, 50, "performing is really making it tired.", ui::colours::kAnnoyText);
  w.writeCentred(4, 1, 50, "We're going to give it a nice rest for", ui::colours::kAnnoyText);
  w.writeCentred(5, 1, 50, "The next 15 seconds or so.", ui::colours::kAnnoyText);
  // In milliseconds, matching the 15 seconds promised in the text. The window is still in scope
  // here, so it stays up for the whole wait.
  ctx.console.delay(15000);
}

}  // namespace annoy

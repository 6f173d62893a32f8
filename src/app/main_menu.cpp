/*
 * Runs the main menu as a loop: take a choice, perhaps replace it, carry it out, and show the menu
 * again until Quit. The same menu object serves all rounds. Whatever a choice opens runs to its
 * end inside the dispatch, so the menu is at rest again when the dispatch returns. The console's
 * busy state follows that rhythm.
 */
#include "app/main_menu.h"

#include "annoy/annoyances.h"
#include "app/dos_shell.h"
#include "app/keyboard_hooks.h"
#include "calling/bird_selection.h"
#include "calling/calling_run.h"
#include "calling/options_dialog.h"
#include "tui/popup_menu.h"

namespace app {
namespace {

void Dispatch(ui::Context& ctx, uint16_t choice) {
  switch (choice) {
    case kConfigure:
      calling::SetOptions(
          ctx, [&ctx](screen::Event& ev, const tui::FormItem*) { return TimeKeyHook(ctx, ev); });
      break;
    case kSelectBirds:
      calling::SelectBirds(ctx);
      break;
    case kCallBirds:
      calling::CallBirds(ctx);
      break;
    case AnnoyChoice:
      annoy::ShowAnnoyWare(ctx);
      break;
    case kDosShell:
      ShellToDos(ctx, ctx.child, ctx.child.interpreter());
      break;
    // Quit lands here and does nothing; the loop in RunMainMenu ends on it.
    default:
      break;
  }
}

}  // namespace

void RunMainMenu(ui::Context& ctx) {
  ctx.FlushKeyboard();
  tui::PopupMenu menu(ctx.console, ctx.look);
  menu.addLine("");
  menu.addItem("Configure Warbalon", kConfigure, 0, "Set Warbalon's Parameters");
  menu.addLine("-");
  menu.addItem("Select Bird(s)", kSelectBirds, 0, "Select Birds to call.");
  menu.addLine("-");
  menu.addItem("Warbalon!", kCallBirds, 0, "Call 'dem birds!");
  menu.addLine("-");
  menu.addItem("DOS Shell", kDosShell, 0, "Shell to DOS.");
  menu.addLine("-");
  menu.addItem("Quit", kQuit, 0, "Exit Warbalon.");
  menu.setCorner(5, 5);
  menu.setDescriptionPlace(13, 25);
  menu.setInitialLine(1);
  menu.setCloseIcon(false);
  menu.setEscAllowed(false);
  menu.setFrame(tui::kSingleFrame, " Main Menu ");
  menu.setHelpHook([&ctx](uint16_t context) { HelpKeyHook(ctx, context); }, screen::kF1);
  uint16_t choice;
  do {
    // At rest in the menu; whatever a choice opens is in the middle of something.
    ctx.console.setBusy(false);
    choice = menu.activate();
    ctx.console.setBusy(true);
    // The draw comes after the choice and replaces it, so the action picked is dropped for that
    // round. Quit can be replaced too, and then the loop goes on.
    if (ctx.settings.annoyOn && ctx.RandomBelow(3) == 1) choice = AnnoyChoice;
    Dispatch(ctx, choice);
  } while (choice != kQuit);
  // The last round left the state busy.
  ctx.console.setBusy(false);
  menu.dispose();
}

}  // namespace app

/*
 * Shows the settings in a form and writes them back if the user accepts. The fields start from the
 * context's settings and hold the edits on their own, so leaving by Cancel needs no undoing. The
 * colours are different: they go into the shared look and stay there after the dialog closes.
 */
#include "calling/options_dialog.h"

#include "tui/integer_field.h"
#include "tui/look.h"
#include "tui/option_group.h"
#include "ui/colours.h"

namespace calling {

void SetOptions(ui::Context& ctx, tui::Form::KeyHook keyHook) {
  // The look is filled in before the form is built from it.
  ctx.look.setFormColours(tui::kFormLabels, ui::colours::kOptionsLabels);
  // The entry field looks the same with and without the focus.
  ctx.look.form[tui::kFormFields][tui::kFieldUnfocused] = ui::colours::kOptionsField;
  ctx.look.form[tui::kFormFields][tui::kFieldFocused] = ui::colours::kOptionsField;
  ctx.look.setFormColours(tui::kFormChoices, ui::colours::kOptionsChoices);

  tui::PushButton ok("   OK   ", tui::FormCode::Finished, 10, 14);
  tui::PushButton cancel(" Cancel ", tui::FormCode::Escaped, 22, 14);
  tui::IntegerField duration(24, 4, 2, 5, 30);
  duration.setLabel("Call Duration:", 9, 4);
  duration.setValue(ctx.settings.callDuration);
  duration.setHelp("Number of Seconds for each call", 6, 16);
  duration.setReplaceOnFirstKey(true);
  tui::OptionGroup annoy(2, 8, 11, 12, " Annoy! ");
  tui::OptionGroup invisible(16, 8, 35, 12, " Invisible Windows ");
  annoy.setHelp("Turn Annoying Stuff On/Off", 8, 16);
  invisible.setHelp("Enable or Disable Invisible Windows", 3, 16);
  for (tui::OptionGroup* g : {&annoy, &invisible}) {
    g->addChoice("On");
    g->addChoice("Off");
  }
  // Choices count from 0 in the order added above, so On is 0 and Off is 1; the store at the end
  // turns this round again.
  annoy.select(ctx.settings.annoyOn ? 0 : 1);
  invisible.select(ctx.settings.invisibleWindowsOn ? 0 : 1);

  // The form is given pointers to the items, so it is declared after them and destroyed before
  // them.
  tui::Form form(ctx.console, ctx.look);
  form.window().set({.x1 = 20,
                     .y1 = 3,
                     .x2 = 60,
                     .y2 = 20,
                     .title = " Set Options ",
                     .colours = ui::colours::kOptionsWindow,
                     .closeIcon = false});
  for (tui::FormItem* item :
       std::initializer_list<tui::FormItem*>{&duration, &annoy, &invisible, &ok, &cancel})
    form.add(item);
  form.draw();
  form.setKeyHook(std::move(keyHook));
  tui::FormCode code;
  // Any other end code runs the same form again, with the edits made so far.
  do {
    code = form.run();
  } while (code != tui::FormCode::Finished && code != tui::FormCode::Escaped);
  if (code == tui::FormCode::Finished) {
    ctx.settings.callDuration = uint8_t(duration.value());
    ctx.settings.annoyOn = annoy.selected() == 0 ? 1 : 0;
    ctx.settings.invisibleWindowsOn = invisible.selected() == 0 ? 1 : 0;
  }
}

}  // namespace calling

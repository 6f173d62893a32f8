/*
 * Runs the help dialog over the help file's topics. Titles are loaded once, before any window
 * opens, and feed the topic list; a topic's lines are read from the file when Display asks for
 * them. The buttons end a run of the form with a code, the loop acts on that code, and the form is
 * run again until Exit or F10. The page and About windows open and close within one turn of that
 * loop.
 */
#include "help/help_viewer.h"

#include <string>

#include "help/help_file.h"
#include "tui/browse_list.h"
#include "tui/form.h"
#include "tui/list_field.h"
#include "tui/look.h"
#include "tui/message_box.h"
#include "ui/colours.h"
#include "ui/pad_centre.h"

namespace help {
namespace {

// One piece of the portrait: where it starts in the viewer's window, its colour and its
// characters.
struct PortraitWrite {
  int col, row;
  uint8_t attr;
  std::string text;
};

// How the viewer's form ends, besides Exit or F10 (Finished) and Esc (Escaped).
constexpr tui::FormCode kDisplay = tui::EndCode(9);
constexpr tui::FormCode kAbout = tui::EndCode(10);

// Takes the character as an int because the shade codes lie above 127; 178 becomes the single byte
// 0xB2.
std::string Rep(int ch, int n) { return std::string(size_t(n), char(ch)); }

// Hrodmar, the god of help, in shade blocks; later writes cover earlier ones.
const PortraitWrite HelpPortrait[] = {
    {5, 2, ui::colours::kPortraitHair, Rep(178, 12)},
    {3, 3, ui::colours::kPortraitHair, Rep(178, 16)},
    {2, 4, ui::colours::kPortraitHair, Rep(178, 2) + Rep(32, 14) + Rep(178, 2)},
    {4, 4, ui::colours::kPortraitFace, Rep(176, 14)},
    {2, 5, ui::colours::kPortraitHair, Rep(178, 1) + Rep(32, 16) + Rep(178, 1)},
    {3, 5, ui::colours::kPortraitFace,
     Rep(176, 4) + Rep(177, 2) + Rep(176, 4) + Rep(177, 2) + Rep(176, 4)},
    {3, 6, ui::colours::kPortraitFace, Rep(176, 16)},
    {4, 7, ui::colours::kPortraitHair, Rep(178, 1) + Rep(32, 3) + Rep(178, 6)},
    {17, 7, ui::colours::kPortraitShadow, Rep(177, 1)},
    {5, 7, ui::colours::kPortraitFace, Rep(176, 3)},
    {14, 7, ui::colours::kPortraitFace, Rep(176, 3)},
    {5, 8, ui::colours::kPortraitHair, Rep(178, 3) + Rep(32, 6) + Rep(178, 3)},
    {8, 8, ui::colours::kPortraitFace, Rep(176, 6)},
    {5, 9, ui::colours::kPortraitHair, Rep(178, 11)},
    {16, 9, ui::colours::kPortraitShadow, Rep(177, 1)},
    {6, 10, ui::colours::kPortraitHair, Rep(178, 8)},
    {14, 10, ui::colours::kPortraitShadow, Rep(177, 2)},
    {7, 11, ui::colours::kPortraitHair, Rep(178, 7)},
    {13, 11, ui::colours::kPortraitShadow, Rep(177, 2)},
    {18, 11, ui::colours::kPortraitName, "Hrodmar,"},
    {18, 12, ui::colours::kPortraitName, "Quillorax's Deus Ex Machina"},
};

}  // namespace

void ShowHelpAbout(ui::Context& ctx) {
  tui::MessageBox box(ctx.console, tui::kSingleFrame, " About Hrodmar ");
  box.setLook(ctx.look);
  box.setColours(ui::colours::kHelpAbout);
  // Empty strings stand for blank lines and skip the centring; the other lines are centred to a
  // width of 40.
  for (const char* line : {"", "", "Hrodmar - The Deus Ex Machina", "Version 1.2", "",
                           "Quillorax's Bitchin' Help Utility", "(c) 1991-92 Quillorax Softworks",
                           "Shareware: register for $15!", "", ""})
    box.addLine(*line ? ui::PadCentre(line, 40) : "");
  box.show();
}

// The titles serve for the caption alone, and a topic number outside them gives an empty one. The
// text comes from the file, by record number, so the titles must be in file order.
void ShowTopicPage(ui::Context& ctx, const tui::StringList& titles, uint8_t topic) {
  tui::StringList lines;
  // The missing-file box has already been shown by then, so there is nothing more to say.
  if (!LoadTopicLines(ctx, topic, lines)) return;
  // The page is built on this list, which is declared first and so outlives it.
  tui::BrowseList page(ctx.console, lines);
  // Resizing and zooming stay off (the window's default); the close icon stays on.
  page.window().set({.x1 = 34,
                     .y1 = 10,
                     .x2 = 76,
                     .y2 = 18,
                     .title = topic >= 1 && topic <= titles.count() ? titles.text(topic) : "",
                     .colours = ui::colours::kHelpPage});
  page.run();
}

void RunHelpViewer(ui::Context& ctx) {
  tui::StringList titles;
  ctx.console.screen().showCursor(false);
  // The look is shared with the options dialog, which sets its own label colours, so these are set
  // again on each entry and before the form is built.
  ctx.look.setFormColours(tui::kFormLabels, ui::colours::kHelpLabels);
  ctx.look.setFormColours(tui::kFormLists, ui::colours::kHelpTopics);
  // Without the file the viewer ends here, with the missing-file box as its only window.
  if (!LoadTopicTitles(ctx, titles)) return;

  tui::PushButton display("   Display   ", kDisplay, 7, 14);
  tui::PushButton about("    About    ", kAbout, 23, 14);
  tui::PushButton exit("    Exit     ", tui::FormCode::Finished, 40, 14);
  // The list works on the titles loaded above. Its entry numbers are used as topic numbers, and
  // these match the file's records counted from 1.
  tui::ListField topics(30, 3, 20, 8, "      Topics     ", titles);

  tui::Form form(ctx.console, ctx.look);
  tui::Window& w = form.window();
  w.set({.x1 = 10,
         .y1 = 3,
         .x2 = 70,
         .y2 = 20,
         .title = " HELP FROM THE DEUS EX MACHINA ",
         .colours = ui::colours::kHelpWindow,
         .closeIcon = false});
  for (tui::FormItem* item :
       std::initializer_list<tui::FormItem*>{&topics, &display, &about, &exit})
    form.add(item);
  form.draw();
  // Drawn after the form, in the array's order, because pieces overlap: the hair on row 4 leaves
  // blanks in columns 4 to 17, and the next piece fills them with the face.
  for (const PortraitWrite& p : HelpPortrait) w.write(p.col, p.row, p.text, p.attr);
  tui::FormCode code;
  do {
    // The topic number is narrowed to 8 bits below, which loses nothing, as at most 255 titles are
    // loaded.
    code = form.run();
    // Display with no topics at all does nothing: there is no topic to read.
    if (code == kDisplay && titles.count() > 0)
      ShowTopicPage(ctx, titles, uint8_t(topics.current()));
    if (code == kAbout) ShowHelpAbout(ctx);
    // Esc ends a run of the form but not the viewer.
  } while (code != tui::FormCode::Finished);
}

}  // namespace help

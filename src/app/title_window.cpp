#include "app/title_window.h"

#include "tui/modal.h"
#include "tui/window.h"
#include "ui/colours.h"

namespace app {
namespace {

constexpr char kCopyright[] = "Copyright (c) 1992 Quillorax Softworks";
constexpr char kBoardName[] = "The Feathered Modem BBS";
constexpr char kBoardPhone[] = "(503) 555-0192";

constexpr unsigned char kEmblem[4][10] = {
    {32, 32, 32, 220, 219, 220, 32, 32, 32, 0},
    {32, 220, 219, 219, 219, 219, 219, 220, 32, 0},
    {223, 219, 219, 219, 219, 219, 219, 219, 223, 0},
    {32, 219, 219, 219, 32, 219, 219, 219, 32, 0},
};

// Enter, Esc or the close icon end it; the window can be moved meanwhile.
class TitleView : public tui::View {
 public:
  explicit TitleView(tui::Window& w) : w_(w) {}
  tui::Window* frame() override { return &w_; }
  tui::Verdict onEvent(const screen::Event& ev) override {
    if (ev.code == screen::kEnter || ev.code == screen::kEsc) return tui::Verdict::done(ev.code);
    return tui::Verdict::carryOn();
  }

 private:
  tui::Window& w_;
};

}  // namespace

void ShowTitleWindow(ui::Context& ctx) {
  ctx.console.screen().write(15, 25, "Quillorax", ui::colours::kStatusBar);
  tui::Window w(ctx.console);
  w.set({.x1 = 20, .y1 = 4, .x2 = 60, .y2 = 17, .colours = ui::colours::kTitleWindow});
  w.open();
  w.writeCentred(2, 1, 40, "Warbalon", ui::colours::kTitleName);
  w.writeCentred(3, 1, 40, "The Bird and Butterfly Caller", ui::colours::kTitleSubtitle);
  w.writeCentred(4, 1, 40, "Version " WARBALON_VERSION, ui::colours::kTitleVersion);
  w.writeCentred(5, 1, 40, kCopyright, ui::colours::kTitleVersion);
  for (int r = 0; r < 4; ++r)
    w.write(2, 7 + r, reinterpret_cast<const char*>(kEmblem[r]), ui::colours::kTitleEmblem);
  w.write(15, 8, kBoardName, ui::colours::kTitleBoard);
  w.write(16, 9, "Home of Quillorax", ui::colours::kTitleBoard);
  w.write(18, 10, kBoardPhone, ui::colours::kTitleBoard);
  // The emblem is a picture: a screen reader hears the words and how to go on.
  for (const char* words :
       {"Warbalon", "The Bird and Butterfly Caller", "Version " WARBALON_VERSION, kCopyright,
        kBoardName, "Home of Quillorax", kBoardPhone, "Press Enter to begin"})
    ctx.console.announce(words);
  TitleView view(w);
  tui::RunModal(ctx.console, view);
}

}  // namespace app

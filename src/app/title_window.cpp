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
  // A screen reader hears each line of words as it is written (the emblem is a picture), and
  // how to go on.
  auto centred = [&](int row, const char* words, uint8_t attr) {
    w.writeCentred(row, 1, 40, words, attr);
    ctx.console.announce(words);
  };
  auto line = [&](int col, int row, const char* words) {
    w.write(col, row, words, ui::colours::kTitleBoard);
    ctx.console.announce(words);
  };
  centred(2, "Warbalon", ui::colours::kTitleName);
  centred(3, "The Bird and Butterfly Caller", ui::colours::kTitleSubtitle);
  centred(4, "Version " WARBALON_VERSION, ui::colours::kTitleVersion);
  centred(5, kCopyright, ui::colours::kTitleVersion);
  for (int r = 0; r < 4; ++r)
    w.write(2, 7 + r, reinterpret_cast<const char*>(kEmblem[r]), ui::colours::kTitleEmblem);
  line(15, 8, kBoardName);
  line(16, 9, "Home of Quillorax");
  line(18, 10, kBoardPhone);
  ctx.console.announce("Press Enter to begin");
  // A page beside the screen says it too, until the window goes (however it goes).
  struct Hint {
    screen::Console& console;
    ~Hint() { console.setHint(""); }
  } hint{ctx.console};
  ctx.console.setHint("To go on: Enter or Esc, or a click on \u25a0 at the window's top left");
  TitleView view(w);
  tui::RunModal(ctx.console, view);
}

}  // namespace app

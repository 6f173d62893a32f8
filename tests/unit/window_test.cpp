// The window's frame on its own: moving and resizing are modes inside the one event loop, so
// that every event is one step of the runner.
#include "tui/window.h"

#include "tui/window_view.h"
#include "widget_fixture.h"

namespace {

// A view that records what reaches it past its window's frame.
class Framed : public tui::WindowView {
 public:
  explicit Framed(screen::Console& console) : WindowView(console) {}
  tui::Verdict onEvent(const screen::Event& ev) override {
    seen.push_back(ev.code);
    return tui::Verdict::carryOn();
  }
  void onResized() override { ++resized; }
  std::vector<uint16_t> seen;
  int resized = 0;
};

class WindowTest : public WidgetTest {
 protected:
  WindowTest() : view(console) {
    view.window().set({.x1 = 20, .y1 = 5, .x2 = 40, .y2 = 12, .title = " W "});
    view.window().setMovable(true);
  }
  void SetUp() override {
    WidgetTest::SetUp();
    view.window().open();
  }
  tui::Window& w() { return view.window(); }
  Framed view;
};

TEST_F(WindowTest, CtrlF5MovesItByTheArrowsUntilEnterOneEventAtATime) {
  for (uint16_t k : {screen::kCtrlF5, screen::kRight, screen::kRight, screen::kDown}) {
    EXPECT_EQ(key(view, k), tui::Verdict::carryOn());
    EXPECT_TRUE(w().inMode());
  }
  EXPECT_EQ(key(view, 'x'), tui::Verdict::carryOn()) << "other keys are the mode's too";
  EXPECT_EQ(key(view, screen::kEnter), tui::Verdict::carryOn());
  EXPECT_FALSE(w().inMode());
  EXPECT_EQ(ch(22, 6), 218) << "moved two right and one down";
  EXPECT_EQ(ch(20, 5), 176) << "the desktop back where it stood";
  EXPECT_TRUE(view.seen.empty());
  key(view, 'y');
  EXPECT_EQ(view.seen, std::vector<uint16_t>{'y'}) << "after the mode, events are the view's";
}

TEST_F(WindowTest, TheTopBorderFollowsThePointerWhereItWasGrabbed) {
  EXPECT_EQ(mouse(view, screen::kMouseDown, 25, 5), tui::Verdict::carryOn());
  EXPECT_EQ(mouse(view, screen::kMouseDrag, 30, 8), tui::Verdict::carryOn());
  EXPECT_EQ(mouse(view, screen::kMouseDrag, 31, 9), tui::Verdict::carryOn());
  EXPECT_EQ(mouse(view, screen::kMouseUp, 31, 9), tui::Verdict::carryOn());
  EXPECT_FALSE(w().inMode());
  EXPECT_EQ(ch(26, 9), 218) << "x1 follows the grab point five columns to its left";
  EXPECT_TRUE(view.seen.empty());
}

TEST_F(WindowTest, AResizeIsTheOwnersToDrawOnceItEnds) {
  w().setResizable(true);
  for (uint16_t k : {screen::kAltF5, screen::kRight, screen::kDown}) key(view, k);
  EXPECT_EQ(view.resized, 0) << "not while the corner moves";
  key(view, screen::kAltF5);
  EXPECT_EQ(view.resized, 1);
  EXPECT_EQ(ch(41, 13), 217) << "the corner a cell right and down";
  mouse(view, screen::kMouseDown, 41, 13);
  mouse(view, screen::kMouseDrag, 45, 15);
  key(view, 'k');  // a key lets go, and is used up
  EXPECT_EQ(view.resized, 2);
  EXPECT_EQ(ch(45, 15), 217);
  key(view, screen::kF5);
  EXPECT_EQ(view.resized, 3) << "a zoom at once";
  EXPECT_TRUE(view.seen.empty());
}

// A title longer than the border keeps its end, the part that fits, between the corners.
TEST_F(WindowTest, ATitleTooLongForTheBorderKeepsItsEnd) {
  std::string title = " A title far too long for this window ";
  w().setCloseIcon(false);
  w().setTitle(title);
  w().drawFrame();
  EXPECT_EQ(text(5, 21, 39), title.substr(title.size() - 19));
  EXPECT_EQ(ch(20, 5), 218);
  EXPECT_EQ(ch(40, 5), 191);
}

}  // namespace

// The form on its own: its own keys, the focus ring, clicks, the key hook and what it ends with.
#include "tui/form.h"

#include "widget_fixture.h"

namespace {

using tui::FormCode;

// An item that records what reaches it and may refuse to be left.
class Probe : public tui::FormItem {
 public:
  explicit Probe(int row) : row_(row) {}
  // The brackets are what FormTest's focus() looks for on the screen, so focus is checked through
  // drawing and not by asking the form.
  void draw(tui::Window& w, const tui::Look&, bool focused) override {
    w.write(2, row_, focused ? "[probe]" : " probe ", w.colours().body);
  }
  FormCode key(tui::Form&, screen::Event& ev) override {
    // Recorded whatever the answer is, so a test can tell a key that reached the item from one the
    // form kept.
    keys.push_back(ev.code);
    return answer;
  }
  bool hit(const tui::Window& w, int col, int row) const override {
    // Columns 2 to 8 are the seven characters that draw writes.
    return w.holds(col, row, 2, row_, 8, row_);
  }
  FormCode click(tui::Form&, const screen::Event&) override {
    ++clicks;
    return FormCode::None;
  }
  bool canLeave(tui::Form&) override { return leavable; }

  std::vector<uint16_t> keys;
  int clicks = 0;
  // What key() returns next; a test sets it to make the item ask something of the form.
  FormCode answer = FormCode::None;
  bool leavable = true;

 private:
  int row_;
};

class FormTest : public WidgetTest {
 protected:
  // A box at 11-50, 5-12: a line of text, the probe on row 3, OK and Cancel on row 5.
  FormTest() : form(console, look) {
    // Items are placed relative to the window's corner: the probe at column 2, row 3 appears at
    // screen column 13, row 8, and the buttons' row 5 is screen row 10.
    form.window().set({.x1 = 11,
                       .y1 = 5,
                       .x2 = 50,
                       .y2 = 12,
                       .frame = 1,
                       .title = " Form ",
                       .colours = {.border = 0x1F, .body = 0x17, .title = 0x1E, .icon = 0x1B},
                       .closeIcon = true});
    addItems(form);
  }
  void addItems(tui::Form& f) {
    // The order added is the order of Tab: probe, OK, Cancel, with the text passed over. Tests
    // that build a second form hand it these same objects, so the probe's records are shared.
    for (tui::FormItem* item : std::initializer_list<tui::FormItem*>{&words, &probe, &ok, &cancel})
      f.add(item);
  }
  void SetUp() override {
    WidgetTest::SetUp();
    // start() returns false when nothing can take the focus, which would make the other tests here
    // meaningless.
    ASSERT_TRUE(form.start());
  }
  // Which item shows the focus: the probe's brackets, or the focused button's colour.
  std::string focus() {
    // Column 13 is 11 + 2, where the probe and OK begin, and 25 is 11 + 14, where Cancel begins.
    // Attribute 47 is 0x2F, white on green.
    if (ch(13, 8) == '[') return "probe";
    if (attr(13, 10) == 47) return "OK";
    if (attr(25, 10) == 47) return "Cancel";
    return "none";
  }

  tui::TextLines words{{"Some words"}, 1};
  Probe probe{3};
  tui::PushButton ok{"  ~O~K  ", FormCode::Finished, 2, 5, true};
  // Ends the form with a code of its own, so done(12) can only have come from this button, while
  // OK gives the same done(3) as F10.
  tui::PushButton cancel{" Cancel ", tui::EndCode(12), 14, 5};
  // Declared last and so destroyed first, before the items whose pointers it was given.
  tui::Form form;
};

TEST_F(FormTest, ItsOwnKeysComeBeforeTheItems) {
  struct Case {
    const char* name;
    uint16_t key;
    tui::Verdict verdict;
    const char* focus;
  };
  // Each row starts with the focus on the probe. The verdicts 3 and 4 are the codes of Finished
  // and Escaped.
  const Case cases[] = {
      {"F10 finishes", screen::kF10, tui::Verdict::done(3), "probe"},
      {"Esc escapes", screen::kEsc, tui::Verdict::done(4), "probe"},
      {"Tab moves on, past the text", screen::kTab, tui::Verdict::carryOn(), "OK"},
      {"Shift-Tab wraps to the last", screen::kShiftTab, tui::Verdict::carryOn(), "Cancel"},
      {"a button's letter chooses it", 'o', tui::Verdict::done(3), "probe"},
      {"any other key is the item's", 'x', tui::Verdict::carryOn(), "probe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new form for each row puts the focus back on the probe; the probe itself is shared, so its
    // keys are cleared.
    tui::Form f(console, look);
    f.window().set({.x1 = 11, .y1 = 5, .x2 = 50, .y2 = 12, .frame = 1, .closeIcon = false});
    addItems(f);
    probe.keys.clear();
    ASSERT_TRUE(f.start());
    EXPECT_EQ(key(f, c.key), c.verdict);
    EXPECT_EQ(focus(), c.focus);
    // Only 'x' may reach the item: the form's own keys and a button's letter are used up before
    // it.
    EXPECT_EQ(probe.keys.size(), c.key == 'x' ? 1u : 0u);
  }
}

TEST_F(FormTest, EscOnlyLeavesTheOtherKeysToTheItems) {
  form.setControlKeys(tui::ControlKeys::EscOnly);
  EXPECT_EQ(key(form, screen::kF10), tui::Verdict::carryOn());
  EXPECT_EQ(key(form, screen::kTab), tui::Verdict::carryOn());
  EXPECT_EQ(focus(), "probe");
  // Both keys arrive at the item in order, which shows they were passed on and not just ignored.
  EXPECT_EQ(probe.keys, (std::vector<uint16_t>{screen::kF10, screen::kTab}));
  EXPECT_EQ(key(form, screen::kEsc), tui::Verdict::done(4));
}

TEST_F(FormTest, AnItemThatWillNotBeLeftKeepsTheFocusButEscStillEnds) {
  probe.leavable = false;
  EXPECT_EQ(key(form, screen::kTab), tui::Verdict::carryOn());
  // F10 moves no focus, yet finishing also needs the item's consent, as do a button's letter and a
  // click on another item.
  EXPECT_EQ(key(form, screen::kF10), tui::Verdict::carryOn());
  EXPECT_EQ(key(form, 'o'), tui::Verdict::carryOn());
  EXPECT_EQ(click(form, 14, 10), tui::Verdict::carryOn()) << "a click on OK";
  EXPECT_EQ(focus(), "probe");
  EXPECT_EQ(key(form, screen::kEsc), tui::Verdict::done(4));
}

TEST_F(FormTest, WhatAnItemAsksIsDone) {
  probe.answer = FormCode::Next;
  EXPECT_EQ(key(form, 'x'), tui::Verdict::carryOn());
  EXPECT_EQ(focus(), "OK");
  // Goes back from OK to the probe, so that the next 'x' reaches the probe and its new answer.
  key(form, screen::kShiftTab);
  probe.answer = tui::EndCode(9);
  EXPECT_EQ(key(form, 'x'), tui::Verdict::done(9));
}

TEST_F(FormTest, AClickFocusesTheItemUnderItAndGoesToIt) {
  // Moves the focus to OK first, so the click has to bring it back to the probe.
  key(form, screen::kTab);
  EXPECT_EQ(click(form, 14, 8), tui::Verdict::carryOn());
  EXPECT_EQ(focus(), "probe");
  // Helper click() sends a press and a release, but the item is told once.
  EXPECT_EQ(probe.clicks, 1);
  EXPECT_EQ(click(form, 40, 7), tui::Verdict::carryOn()) << "no item there";
  EXPECT_EQ(focus(), "probe");
  EXPECT_EQ(click(form, 26, 10), tui::Verdict::done(12)) << "Cancel's own code";
}

TEST_F(FormTest, TheKeyHookSeesEveryEventFirst) {
  std::vector<uint16_t> seen;
  form.setKeyHook([&](screen::Event& ev, const tui::FormItem* focused) {
    seen.push_back(ev.code);
    EXPECT_EQ(focused, &probe);
    if (ev.code == 'q') return FormCode::Finished;
    // The event is passed by reference, so changing its code here hides the key from the probe, as
    // the empty list below checks.
    if (ev.code == 'z') ev.code = screen::kNoKey;  // swallowed
    return FormCode::None;
  });
  EXPECT_EQ(key(form, 'z'), tui::Verdict::carryOn());
  EXPECT_TRUE(probe.keys.empty());
  EXPECT_EQ(key(form, 'q'), tui::Verdict::done(3));
  EXPECT_EQ(seen, (std::vector<uint16_t>{'z', 'q'}));
}

// Nothing to focus (text alone, say): the form still answers its own keys, its items' hot
// keys and the hook, and every other event passes.
TEST_F(FormTest, AFormWithNothingToFocusStillRuns) {
  tui::Form f(console, look);
  f.window().set({.x1 = 11, .y1 = 5, .x2 = 50, .y2 = 12, .frame = 1, .closeIcon = false});
  f.add(&words);
  int hooked = 0;
  f.setKeyHook([&](screen::Event&, const tui::FormItem* focused) {
    EXPECT_EQ(focused, nullptr);
    ++hooked;
    return FormCode::None;
  });
  EXPECT_FALSE(f.start());
  for (uint16_t k : {uint16_t('x'), uint16_t(screen::kTab), uint16_t(screen::kShiftTab),
                     uint16_t(screen::kWheelDown)})
    EXPECT_EQ(key(f, k), tui::Verdict::carryOn()) << k;
  EXPECT_EQ(click(f, 20, 8), tui::Verdict::carryOn());
  EXPECT_EQ(key(f, screen::kF10), tui::Verdict::done(3));
  EXPECT_EQ(key(f, screen::kEsc), tui::Verdict::done(4));
  // Four keys, two events for the click, then F10 and Esc: 4 + 2 + 2 = 8.
  EXPECT_EQ(hooked, 8);  // a click is a press and a release
}

TEST_F(FormTest, TheCloseIconEndsItOnlyWithAClosedCode) {
  // Row 5 is the top border, where the icon is. With no closed code the window just closes and the
  // form carries on.
  EXPECT_EQ(click(form, 14, 5), tui::Verdict::carryOn());
  EXPECT_FALSE(form.window().isOpen());
  form.setClosedCode(FormCode::Escaped);
  // The first click closed the window, so the form is started again before the second.
  ASSERT_TRUE(form.start());
  EXPECT_EQ(click(form, 14, 5), tui::Verdict::done(4));
}

TEST_F(FormTest, WhatItDraws) {
  key(form, screen::kTab);
  EXPECT_TRUE(pictures::Matches(screen(), "form_ok_focused"));
}

}  // namespace

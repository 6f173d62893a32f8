// A widget on a screen of its own, offered one event at a time: no runner, no script.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fake_clock.h"
#include "fake_speaker.h"
#include "fake_terminal.h"
#include "screen/console.h"
#include "screen_picture.h"
#include "tui/look.h"
#include "tui/modal.h"

class WidgetTest : public ::testing::Test {
 protected:
  platform::FakeClock clock;
  platform::FakeTerminal term{clock};
  platform::FakeSpeaker speaker;
  screen::Console console{term, clock, &speaker};
  tui::Look look = tui::DefaultLook();

  void SetUp() override {
    console.start();
    screen().fill(176, 0x1D);  // a desktop to see what the widget leaves alone
  }

  screen::TextScreen& screen() { return console.screen(); }
  uint8_t ch(int col, int row) { return screen().at(col, row).ch; }
  uint8_t attr(int col, int row) { return screen().at(col, row).attr; }
  std::string text(int row, int col1, int col2) {
    return pictures::RowText(screen(), row, col1, col2);
  }

  static tui::Verdict key(tui::View& view, uint16_t code) { return tui::Offer(view, {code, 0, 0}); }
  static tui::Verdict mouse(tui::View& view, uint16_t code, int col, int row) {
    return tui::Offer(view, {code, col, row});
  }
  // A press and its release; the answer to the release, or to the press when that ended it.
  static tui::Verdict click(tui::View& view, int col, int row) {
    tui::Verdict v = mouse(view, screen::kMouseDown, col, row);
    return v.isDone ? v : mouse(view, screen::kMouseUp, col, row);
  }
};

namespace tui {
// For readable failures.
inline void PrintTo(const Verdict& v, std::ostream* os) {
  if (v.isDone)
    *os << "done(" << v.result << ")";
  else
    *os << "carry on";
}
}  // namespace tui

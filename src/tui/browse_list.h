// A read-only scrolling view of a list of texts, with scroll bars in the right and bottom
// borders. Esc, F10 and the close icon end it.
#pragma once

#include "screen/console.h"
#include "tui/modal.h"
#include "tui/scroll_bar.h"
#include "tui/string_list.h"
#include "tui/window.h"
#include "tui/window_view.h"

namespace tui {

class BrowseList : public WindowView {
 public:
  BrowseList(screen::Console& console, StringList& lines) : WindowView(console), lines_(lines) {
    window_.setMovable(true);
  }
  uint16_t run();
  // What run() does before it reads an event: opens the window at the first line.
  void start();

 private:
  void draw();
  int longest() const;
  void scrollTo(int32_t top, int left);
  void turnPage(int32_t top);
  void speakPage();
  int32_t maxTop() const;
  int maxLeft() const;
  void placeScrollBars();
  Verdict onEvent(const screen::Event& ev) override;

  StringList& lines_;
  int32_t top_ = 0;
  int left_ = 0;
  ScrollBar vbar_, hbar_;
};

}  // namespace tui

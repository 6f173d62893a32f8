// A scroll bar along a column or a row of the screen: an arrow at each end, a track between
// them and a thumb that stands for a position from 0 to a maximum. Pressing an arrow steps,
// pressing the track jumps to the place it stands for, and dragging along it follows the
// pointer until the button is let go.
#pragma once

#include <cstdint>

#include "screen/keys.h"

namespace screen {
class TextScreen;
}

namespace tui {

struct ScrollBar {
  bool vertical = true;
  int line = 0;          // the screen column (vertical) or row (horizontal) it stands in
  int from = 0, to = 0;  // its first and last cells along the bar: the arrows
  bool dragging = false;

  bool shown() const { return to - from >= 2; }
  int track() const { return to - from - 1; }
  // The cell along the bar where the thumb stands for pos of 0..max.
  int thumbAt(int64_t pos, int64_t max) const;
  void draw(screen::TextScreen& s, int64_t pos, int64_t max, uint8_t attr) const;

  enum class Hit { None, Back, Forward, Place };
  // What a press at a screen cell means; for Place, the position it stands for. A press on
  // the track starts a drag.
  Hit press(const screen::Event& ev, int64_t max, int64_t& pos);
  // The same, carried out: an arrow steps back (-1) or forward (+1), the track goes to the
  // place it stands for. False when the press was not on the bar.
  // (A template, so that the calls stay direct: the web build's waits instrument every
  // indirect call.)
  template <typename Step, typename Place>
  bool press(const screen::Event& ev, int64_t max, Step step, Place place) {
    int64_t pos = 0;
    switch (press(ev, max, pos)) {
      case Hit::Back:
        step(-1);
        return true;
      case Hit::Forward:
        step(1);
        return true;
      case Hit::Place:
        place(pos);
        return true;
      case Hit::None:
        break;
    }
    return false;
  }
  // With a drag going on: the position under the pointer (true), or the drag ends (a release).
  bool follow(const screen::Event& ev, int64_t max, int64_t& pos);

 private:
  int along(const screen::Event& ev) const { return vertical ? ev.row : ev.col; }
  int64_t placeAt(int cell, int64_t max) const;
};

}  // namespace tui

// A pop-up menu of lines, with item descriptions written on a status line and a help hook.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screen/console.h"
#include "tui/focus_ring.h"
#include "tui/hotkey.h"
#include "tui/look.h"
#include "tui/modal.h"
#include "tui/window.h"
#include "tui/window_view.h"

namespace tui {

class PopupMenu : public WindowView {
 public:
  using HelpHook = std::function<void(uint16_t helpContext)>;

  PopupMenu(screen::Console& console, const Look& look) : WindowView(console), look_(look) {}

  // A line that cannot be chosen: empty, or "-" for a separator.
  void addLine(std::string text);
  void addItem(std::string text, uint16_t id, char hotkey, std::string description);
  void setCorner(int col, int row) { col_ = col, row_ = row; }
  void setDescriptionPlace(int col, int row) { descCol_ = col, descRow_ = row; }
  void setInitialLine(int n) { current_ = n; }
  void setCloseIcon(bool on) { closeIcon_ = on; }
  void setEscAllowed(bool on) { escAllowed_ = on; }
  void setFrame(int style, std::string title) { frame_ = style, title_ = std::move(title); }
  void setHelpHook(HelpHook hook, uint16_t helpKey) { help_ = std::move(hook), helpKey_ = helpKey; }

  // Shows the menu if it is not shown and lets the user choose; returns the chosen line's
  // identifier (0 for Esc where Esc is allowed). The menu stays on screen.
  uint16_t activate();
  // What activate() does before it reads an event: shows the menu and its description. False
  // for a menu without lines.
  bool start();
  // Removes the menu window.
  void dispose() { window_.close(); }

  int highlighted() const { return current_; }

 private:
  void speak();
  struct Line {
    std::string text;
    uint16_t id = 0;
    char hotkey = 0;
    std::string description;
    bool choosable = false;
  };
  void openWindow();
  void drawLine(int n, bool highlight);
  void highlight(int n);
  int lineAt(int col, int row) const;
  int step(int from, int dir) const;
  void describe(bool show);
  Verdict choose(int n);
  Verdict onEvent(const screen::Event& ev) override;
  Verdict onClosed() override;
  Spot focus() override;

  const Look& look_;
  std::vector<Line> lines_;
  int col_ = 1, row_ = 1;
  int descCol_ = 0, descRow_ = 0;
  int current_ = 1;
  bool closeIcon_ = true;
  bool escAllowed_ = true;
  int frame_ = 1;
  std::string title_;
  HelpHook help_;
  uint16_t helpKey_ = screen::kF1;
  bool tracking_ = false;  // a press on a line: its release chooses
};

}  // namespace tui

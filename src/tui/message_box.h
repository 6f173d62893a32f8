// The modal message box (text lines and an OK button) and the prompt box (one to three
// buttons). This is the one place that knows their layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/console.h"
#include "tui/button.h"
#include "tui/form.h"
#include "tui/window.h"

namespace tui {

constexpr uint16_t kFinished = 3;
constexpr uint16_t kEscaped = 4;

class MessageBox {
 public:
  MessageBox(screen::Console& console, int frame, std::string title);
  virtual ~MessageBox() = default;

  void addLine(std::string line) { lines_.push_back(std::move(line)); }
  // Colours and close icon are set here before show().
  Window& window() { return form_.window(); }

  // Runs the box until the user closes it and returns the chosen code: 3 for OK, 4 for Esc or
  // the close icon (in a prompt box, the chosen button's code, or 3 for F10).
  uint16_t show();

  // Where the box stands and how wide its text is (available before show()).
  int textWidth() const;
  int x1() const;
  int y1() const;

 protected:
  bool prompt_ = false;
  std::vector<Button> buttons_;

 private:
  void layout();
  const Window& window() const { return form_.window(); }

  screen::Console& console_;
  Form form_;
  std::vector<std::string> lines_;
};

class PromptBox : public MessageBox {
 public:
  PromptBox(screen::Console& console, int frame, std::string title);
  // Buttons 1 to 3; a third exists only once it is set.
  void setButton(int n, std::string text, uint16_t code);
};

}  // namespace tui

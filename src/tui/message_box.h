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

class MessageBox {
 public:
  MessageBox(screen::Console& console, int frame, std::string title);
  virtual ~MessageBox() = default;

  void addLine(std::string line) { lines_.push_back(std::move(line)); }
  void setColours(WindowColours colours) { colours_ = colours; }
  void setCloseIcon(bool on) { closeIcon_ = on; }
  // The form colours its buttons take (the toolkit's own unless set); kept by reference.
  void setLook(const Look& look) { look_ = &look; }

  // Runs the box until the user closes it and returns the chosen code: Finished for OK, Escaped
  // for Esc or the close icon (in a prompt box, the chosen button's code, or Finished for F10).
  // Each show() is a run of its own, in a window of its own.
  FormCode show();

  // Where the box stands and how wide its text is (available before show()).
  int textWidth() const;
  int x1() const;
  int y1() const;

 protected:
  bool prompt_ = false;
  std::vector<Button> buttons_;

 private:
  void layout(Window& w);

  screen::Console& console_;
  int frame_;
  std::string title_;
  WindowColours colours_;
  bool closeIcon_ = true;
  const Look* look_ = &DefaultLook();
  std::vector<std::string> lines_;
};

class PromptBox : public MessageBox {
 public:
  PromptBox(screen::Console& console, int frame, std::string title);
  // Buttons 1 to 3; a third exists only once it is set.
  void setButton(int n, std::string text, FormCode code);
};

}  // namespace tui

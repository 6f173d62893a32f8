#include "screen/plain_output.h"

#include <algorithm>
#include <string>

#include "screen/glyphs.h"
#include "screen/renderer.h"
#include "screen/text_screen.h"

namespace screen {

void PlainOutput::colour(uint8_t attr) {
  attr_ = attr;
  if (platform::LineConsole* console = terminal_.lineConsole()) return console->colour(attr);
  if (!terminal_.cellDisplay()) terminal_.write(Renderer::sgr(attr, terminal_.traits().colours));
}

void PlainOutput::defaultColour() {
  attr_ = kPlainAttr;
  if (platform::LineConsole* console = terminal_.lineConsole()) return console->defaultColour();
  if (!terminal_.cellDisplay()) terminal_.write("\x1b[0m");
}

void PlainOutput::clear() {
  if (platform::LineConsole* console = terminal_.lineConsole()) return console->clear();
  if (platform::CellDisplay* display = terminal_.cellDisplay()) {
    ensurePage();
    for (size_t i = 0; i < page_.size(); i += 2) {
      page_[i] = ' ';
      page_[i + 1] = attr_;
    }
    col_ = row_ = 1;
    show(*display);
    return;
  }
  std::string out = "\x1b[H\x1b[2J";
  if (!terminal_.traits().bce) {
    // The erase left the terminal's own background: blanks in the colour, row by row.
    platform::TermSize size = terminal_.size();
    std::string blanks(size_t(size.cols), ' ');
    for (int row = 1; row <= size.rows; ++row) out += "\x1b[" + std::to_string(row) + "H" + blanks;
    out += "\x1b[H";
  }
  terminal_.write(out);
}

// From the cursor (where the user's text ends, once the alternate screen is left) a line feed
// a row moves down to the bottom, and the rest scroll the text above it away.
void PlainOutput::scrollAway() {
  if (platform::LineConsole* console = terminal_.lineConsole()) return console->scrollAway();
  if (terminal_.cellDisplay()) return;
  terminal_.write("\r" + std::string(size_t(terminal_.size().rows), '\n'));
}

void PlainOutput::line(std::string_view text) {
  if (platform::LineConsole* console = terminal_.lineConsole())
    return console->line(text::PcToUtf8(text));
  if (platform::CellDisplay* display = terminal_.cellDisplay()) {
    for (char c : text) put(uint8_t(c));
    newLine();
    show(*display);
    return;
  }
  std::string out;
  if (terminal_.traits().utf8) {
    text::AppendPcAsUtf8(out, text);
  } else {
    for (char c : text) {
      NarrowGlyph g = PcToNarrow(uint8_t(c));
      out += g.decGraphics ? '?' : g.byte;
    }
  }
  out += "\r\n";
  terminal_.write(out);
}

void PlainOutput::finish() {
  attr_ = kPlainAttr;
  if (platform::LineConsole* console = terminal_.lineConsole()) return console->finish();
  if (platform::CellDisplay* display = terminal_.cellDisplay()) {
    cursor_ = true;
    show(*display);
    return;
  }
  terminal_.write("\x1b[0m\x1b[?25h");
}

void PlainOutput::put(uint8_t ch) {
  ensurePage();
  if (col_ > kScreenCols) newLine();
  size_t at = size_t(((row_ - 1) * kScreenCols + col_ - 1) * 2);
  page_[at] = ch;
  page_[at + 1] = attr_;
  ++col_;
}

// At the bottom the page scrolls up a row, as the PC's console did.
void PlainOutput::newLine() {
  ensurePage();
  col_ = 1;
  if (row_ < kScreenRows) {
    ++row_;
    return;
  }
  size_t rowBytes = size_t(kScreenCols * 2);
  std::copy(page_.begin() + long(rowBytes), page_.end(), page_.begin());
  for (size_t i = page_.size() - rowBytes; i < page_.size(); i += 2) {
    page_[i] = ' ';
    page_[i + 1] = attr_;
  }
}

// What the host showed before the first clear is unknown: black, as after the screen is left.
void PlainOutput::ensurePage() {
  if (page_.empty()) page_.assign(size_t(kScreenCols * kScreenRows * 2), 0);
}

void PlainOutput::show(platform::CellDisplay& display) {
  ensurePage();
  display.show(page_.data(), kScreenCols, kScreenRows, cursor_ ? col_ : 0, cursor_ ? row_ : 0,
               cursor_);
}

}  // namespace screen

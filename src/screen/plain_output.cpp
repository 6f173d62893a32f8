#include "screen/plain_output.h"

#include <string>

#include "screen/glyphs.h"
#include "screen/renderer.h"

namespace tui {

void PlainOutput::colour(uint8_t attr) {
  terminal_.write(Renderer::sgr(attr, terminal_.traits().colours));
}

void PlainOutput::clear() {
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

void PlainOutput::line(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (terminal_.traits().utf8) {
      AppendUtf8(out, PcToUnicode(uint8_t(c)));
    } else {
      NarrowGlyph g = PcToNarrow(uint8_t(c));
      out += g.decGraphics ? '?' : g.byte;
    }
  }
  out += "\r\n";
  terminal_.write(out);
}

void PlainOutput::finish() { terminal_.write("\x1b[0m\x1b[?25h"); }

}  // namespace tui

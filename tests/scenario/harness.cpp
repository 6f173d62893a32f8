#include "harness.h"

#include "app/main_sequence.h"

namespace keys {
std::string Press(int col, int row) {
  return "\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + "M";
}
std::string Release(int col, int row) {
  return "\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + "m";
}
std::string Drag(int col, int row) {
  return "\x1b[<32;" + std::to_string(col) + ";" + std::to_string(row) + "M";
}
}  // namespace keys

bool Harness::attrs(int row, int col1, int col2, uint8_t a) {
  for (int c = col1; c <= col2; ++c)
    if (attr(c, row) != a) return false;
  return true;
}

void Harness::prepare() {
  console.start();
  app::PrepareProgram(ctx);
}

int Harness::runProgram() {
  try {
    return app::RunWarbalon(console, files, child);
  } catch (const tui::Hangup&) {
    return -1;
  }
}

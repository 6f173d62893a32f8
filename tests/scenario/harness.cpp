/*
 * Builds the input and surroundings of the scenario tests and reads back what they show. Mouse
 * helpers make the bytes a terminal would send, and the text and attribute readers look at the
 * console's screen cells, not at the bytes written. A test either calls prepare() and then drives
 * one part through ctx, or runs the whole program with runProgram(). In both cases its script is
 * queued beforehand, since the program consumes it while running.
 */
#include "harness.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "app/main_sequence.h"
#include "help/help_file.h"
#include "screen_picture.h"
#include "ui/random.h"

namespace keys {
std::string Press(int col, int row) {
  return "\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + "M";
}
std::string Release(int col, int row) {
  return "\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + "m";
}
// The 32 marks a report as motion with the button held; a press and a release both carry 0 and
// differ only in the final M or m.
std::string Drag(int col, int row) {
  return "\x1b[<32;" + std::to_string(col) + ";" + std::to_string(row) + "M";
}
}  // namespace keys

// The result is always a full record of kRecordSize bytes. It is built with an explicit length, so
// zero bytes inside do not cut it short.
std::string HelpRecord(const std::string& title, const std::vector<std::string>& lines) {
  uint8_t r[helpfile::kRecordSize];
  helpfile::EncodeRecord({title, lines}, r);
  return std::string(reinterpret_cast<char*>(r), sizeof r);
}

// Tries each hundredth of a second in the minute from 9:00, reseeding as it goes, until the first
// draw below 7 is n - 1. The clock is left at that time, so it must not move before the program
// reseeds from it. An n outside 1 to 7 fails the test.
void Harness::pickAnnoyance(int n) {
  for (int cs = 0; cs < 6000; ++cs) {
    clock.setTimeOfDay(9, 0, cs / 100, cs % 100);
    ui::Random r;
    r.ReseedFromClock(clock);
    if (r.RandomBelow(7) + 1 == n) return;
  }
  FAIL() << "no time picks " << n;
}

std::string Harness::text(int row, int col1, int col2) {
  return pictures::RowText(screen(), row, col1, col2);
}

std::string Harness::attrRow(int row, int col1, int col2) {
  std::string out;
  char hex[4];
  for (int c = col1; c <= col2; ++c) {
    std::snprintf(hex, sizeof hex, "%02X", attr(c, row));
    if (!out.empty()) out += ' ';
    out += hex;
  }
  return out;
}

bool Harness::attrs(int row, int col1, int col2, uint8_t a) {
  for (int c = col1; c <= col2; ++c)
    if (attr(c, row) != a) return false;
  return true;
}

ScratchFolder::ScratchFolder() {
  // A new folder of a random name: creating it fails if the name is taken.
  std::random_device seed;
  std::mt19937_64 random(uint64_t(seed()) << 32 ^ seed());
  std::error_code err;
  for (int tries = 0; path_.empty(); ++tries) {
    std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("warbalon-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(p, err)) path_ = p.string();
    // When a folder already has the name, the result is false without an error and the loop tries
    // another; a real error ends it at once.
    if (err || tries == 100) throw std::runtime_error("no scratch folder: " + p.string());
  }
  home_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Steps out of the folder before it is removed. Errors are ignored here and below, as a
  // destructor must not throw.
  std::filesystem::current_path(home_, ignored);
  // A test may leave a folder no one may write to: open them all up first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void Harness::prepare() {
  console.start();
  app::PrepareProgram(ctx);
}

int Harness::runProgram() {
  try {
    // Only the console, the files and the child are handed over, so settings a test puts in ctx
    // are not passed on.
    return app::RunWarbalon(console, ctx.files, child);
  } catch (const screen::Hangup&) {
    return -1;
  }
}

// Expected screens kept as pictures: a text file beside the test with the 25 rows as they read
// and a map of their colours, a letter a cell. A test compares the screen with its picture cell
// by cell; on a difference it reports the rows that differ. A test program run with
// --rewrite-pictures writes the screens as they are instead, after an intended change.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "screen/text_screen.h"

namespace pictures {

struct Picture {
  // Each row as it reads, in UTF-8: exactly 80 characters.
  std::array<std::string, screen::kScreenRows> text;
  std::array<std::array<uint8_t, screen::kScreenCols>, screen::kScreenRows> attrs{};
};

// Whether this run writes the screens over their pictures (and fails each check that did).
void SetRewriting(bool on);

Picture Take(const screen::TextScreen& s);
// A screen as a host's terminal shows it: the characters of each row, and a colour per cell.
Picture FromRows(
    const std::array<std::u32string, screen::kScreenRows>& rows,
    const std::array<std::array<uint8_t, screen::kScreenCols>, screen::kScreenRows>& attrs);

// The picture file's text, and back; a malformed file reads as nothing, with why.
std::string Write(const Picture& p);
std::optional<Picture> Read(std::string_view file, std::string* why);

// The rows that differ, text and colours, each as wanted and as got; empty when none do.
std::string Diff(const Picture& want, const Picture& got);

// A run of a row as it reads: UTF-8, each cell's PC character as it is shown.
std::string RowText(const screen::TextScreen& s, int row, int col1, int col2);

// "white on blue" for 0x1F.
std::string ColourName(uint8_t attr);

// What a comparison looks at: every byte of every cell, or what a terminal shows of it (the
// foreground of a blank is not seen, so a terminal's renderer need not send it).
enum class Compare { Cells, AsShown };

// Compares with a picture file.
::testing::AssertionResult MatchesFile(const Picture& got, const std::filesystem::path& file,
                                       Compare how = Compare::Cells);
// Compares with the picture called name in the folder "pictures" beside the calling test file.
::testing::AssertionResult Matches(const Picture& got, std::string_view name,
                                   const char* caller = __builtin_FILE());
inline ::testing::AssertionResult Matches(const screen::TextScreen& s, std::string_view name,
                                          const char* caller = __builtin_FILE()) {
  return Matches(Take(s), name, caller);
}

}  // namespace pictures

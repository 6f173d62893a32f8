/*
 * Turns a text screen into a Picture, a Picture into a text file and back, and compares two of
 * them row by row for GoogleTest. Take or FromRows fills the Picture got, Read fills the one
 * wanted, and Diff sets them side by side; an empty Diff is what MatchesFile counts as a match.
 * Legend gives colours their letters both in the file and in a report. SetRewriting has to run
 * before the checks it is to affect, since MatchesFile looks at the flag on each call.
 */
#include "screen_picture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "text/pc_charset.h"

namespace pictures {
namespace {

bool g_rewriting = false;

// The leading # makes Read skip this line.
constexpr std::string_view kHeader =
    "# The screen's 25 rows between bars, then its colours: a letter a cell, named below.\n";
// Leaves out '|' and '#', with which Read recognises a row and a comment line.
constexpr std::string_view kLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+*=%&@$?!<>";

// Malformed UTF-8 drops what was decoded so far and gives a single U+FFFD, so Read's length check
// refuses such a row.
std::u32string Decode(std::string_view utf8) {
  std::u32string out;
  while (!utf8.empty()) {
    text::Utf8Char u = text::DecodeUtf8(utf8);
    if (u.status != text::Utf8Char::Ok) return U"\uFFFD";  // not a row of the screen
    out += u.cp;
    utf8.remove_prefix(u.len);
  }
  return out;
}

std::string Encode(std::u32string_view cps) {
  std::string out;
  for (char32_t cp : cps) text::AppendUtf8(out, cp);
  return out;
}

// The letters of a picture's colours, in the order they first appear, each naming an attribute.
class Legend {
 public:
  // Scans from the top left cell, row by row, so the same picture gets the same letters each time
  // it is written.
  explicit Legend(const Picture& p) {
    for (const auto& row : p.attrs)
      for (uint8_t a : row) letterOf(a);
  }
  // The next free letter is the one at order_.size(), so it is chosen before the push. If 0x1F
  // comes first and 0x17 second, they get 'a' and 'b'.
  char letterOf(uint8_t attr) {
    auto it = letters_.find(attr);
    if (it != letters_.end()) return it->second;
    char l = order_.size() < kLetters.size() ? kLetters[order_.size()] : '#';
    order_.push_back(attr);
    return letters_[attr] = l;
  }
  // Not const: an attribute the constructor did not meet gets a new letter here, which Diff relies
  // on for the colours of the screen got.
  std::string row(const std::array<uint8_t, screen::kScreenCols>& attrs) {
    std::string out;
    for (uint8_t a : attrs) out += letterOf(a);
    return out;
  }
  std::string describe(size_t from = 0) const {
    std::string out;
    for (size_t i = from; i < order_.size(); ++i) out += line(order_[i]);
    return out;
  }
  size_t size() const { return order_.size(); }

 private:
  // Gives "a 1F white on blue" for 0x1F when its letter is 'a'. Read takes the letter at index 0
  // and the hex digits from index 2, so the two must change together.
  std::string line(uint8_t a) const {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", a);
    return std::string(1, letters_.at(a)) + " " + hex + " " + ColourName(a) + "\n";
  }
  std::map<uint8_t, char> letters_;
  // Keeps first appearance, which the map, sorted by attribute, would lose. letterOf adds to both
  // together.
  std::vector<uint8_t> order_;
};

// Works on code points, so a character of several bytes still takes one column. Past the end of
// the shorter row each column counts as different: "abc" against "axcd" gives " ^ ^".
std::string Marks(const std::u32string& a, const std::u32string& b) {
  std::string out;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    out += i < a.size() && i < b.size() && a[i] == b[i] ? ' ' : '^';
  return out;
}

// A blank shows its background only: its foreground becomes black.
void HideBlankForegrounds(Picture& p) {
  for (size_t r = 0; r < p.text.size(); ++r) {
    std::u32string row = Decode(p.text[r]);
    // The mask keeps the background and the blink bit: 0x1F becomes 0x10.
    for (size_t c = 0; c < row.size() && c < p.attrs[r].size(); ++c)
      if (row[c] == U' ' || row[c] == U'\u00A0') p.attrs[r][c] &= 0xF0;
  }
}

// The caller is a source path as __builtin_FILE gives it: "form_ok_focused" asked for from
// tests/unit/form_test.cpp is tests/unit/pictures/form_ok_focused.screen. A relative path depends
// on the working directory.
std::filesystem::path PictureFile(std::string_view name, const char* caller) {
  return std::filesystem::path(caller).parent_path() / "pictures" / (std::string(name) + ".screen");
}

}  // namespace

// The low four bits are the foreground, the next three the background and the top bit blinking, so
// a background is one of the first eight names. 0x9E is "yellow on blue, blinking".
std::string ColourName(uint8_t attr) {
  static const char* const kNames[16] = {"black",     "blue",          "green",       "cyan",
                                         "red",       "magenta",       "brown",       "light grey",
                                         "dark grey", "light blue",    "light green", "light cyan",
                                         "light red", "light magenta", "yellow",      "white"};
  std::string out = kNames[attr & 0x0F];
  out += " on ";
  out += kNames[(attr >> 4) & 0x07];
  if (attr & 0x80) out += ", blinking";
  return out;
}

std::string RowText(const screen::TextScreen& s, int row, int col1, int col2) {
  return text::PcToUtf8(s.rowText(row, col1, col2));
}

void SetRewriting(bool on) { g_rewriting = on; }

Picture Take(const screen::TextScreen& s) {
  Picture p;
  for (int r = 1; r <= screen::kScreenRows; ++r) {
    std::u32string row;
    for (int c = 1; c <= screen::kScreenCols; ++c) {
      row += text::PcToUnicode(s.at(c, r).ch);
      // The screen counts columns and rows from 1 and takes the column first; the arrays count
      // from 0 and take the row first.
      p.attrs[size_t(r - 1)][size_t(c - 1)] = s.at(c, r).attr;
    }
    p.text[size_t(r - 1)] = Encode(row);
  }
  return p;
}

Picture FromRows(
    const std::array<std::u32string, screen::kScreenRows>& rows,
    const std::array<std::array<uint8_t, screen::kScreenCols>, screen::kScreenRows>& attrs) {
  Picture p;
  for (size_t r = 0; r < rows.size(); ++r) p.text[r] = Encode(rows[r]);
  p.attrs = attrs;
  return p;
}

std::string Write(const Picture& p) {
  std::string out(kHeader);
  for (const std::string& row : p.text) out += "|" + row + "|\n";
  Legend legend(p);
  out += "colours:\n" + legend.describe();
  // Colour rows follow the legend because Read looks each letter up as it meets it.
  for (const auto& row : p.attrs) out += "|" + legend.row(row) + "|\n";
  return out;
}

// Reads in one pass: the first 25 barred rows are text and the next 25 colours, told apart by
// their order alone.
std::optional<Picture> Read(std::string_view file, std::string* why) {
  std::istringstream in{std::string(file)};
  std::string line;
  Picture p;
  std::map<char, uint8_t> colours;
  size_t textRows = 0, colourRows = 0;
  auto fail = [&](const std::string& what) {
    if (why) *why = what;
    return std::nullopt;
  };
  for (int n = 1; std::getline(in, line); ++n) {
    // Skipped lines still count in n, so a message names the line an editor shows.
    if (line.empty() || line[0] == '#' || line == "colours:") continue;
    std::string at = "line " + std::to_string(n) + ": ";
    if (line.front() != '|') {
      // A legend line: letter, hex attribute, its name.
      unsigned attr = 0;
      // The shortest legend line is a letter, a separator and two digits. The colour's name is for
      // the reader and is not checked.
      if (line.size() < 4 || std::sscanf(line.c_str() + 2, "%2X", &attr) != 1)
        return fail(at + "neither a row nor a colour");
      colours[line[0]] = uint8_t(attr);
      continue;
    }
    // A lone bar is both first and last character, so the length is tested too.
    if (line.size() < 2 || line.back() != '|') return fail(at + "a row ends with a bar");
    std::string inner = line.substr(1, line.size() - 2);
    if (textRows < p.text.size()) {
      // Counts characters, not bytes, as box drawing takes several bytes each in UTF-8.
      if (Decode(inner).size() != size_t(screen::kScreenCols))
        return fail(at + "a text row holds 80 characters");
      p.text[textRows++] = inner;
    } else if (colourRows < p.attrs.size()) {
      if (inner.size() != size_t(screen::kScreenCols))
        return fail(at + "a colour row holds 80 letters");
      for (size_t c = 0; c < inner.size(); ++c) {
        auto it = colours.find(inner[c]);
        if (it == colours.end()) return fail(at + "the letter '" + inner[c] + "' is not named");
        p.attrs[colourRows][c] = it->second;
      }
      ++colourRows;
    } else {
      return fail(at + "more than 25 rows of each");
    }
  }
  // Colour rows start only after the text rows are full, so this one count covers both.
  if (colourRows != p.attrs.size()) return fail("25 text rows and 25 colour rows");
  return p;
}

std::string Diff(const Picture& want, const Picture& got) {
  std::string out;
  // Built from the wanted picture first, so its letters are those Write would give it; colours
  // found only in got come after them.
  Legend legend(want);
  size_t known = legend.size();
  for (size_t r = 0; r < want.text.size(); ++r) {
    char label[16];
    std::snprintf(label, sizeof label, "row %2zu ", r + 1);
    if (want.text[r] != got.text[r]) {
      out += std::string(label) + "text    want |" + want.text[r] + "|\n";
      out += "               got |" + got.text[r] + "|\n";
      out += "                    " + Marks(Decode(want.text[r]), Decode(got.text[r])) + "\n";
    }
    if (want.attrs[r] != got.attrs[r]) {
      std::string w = legend.row(want.attrs[r]), g = legend.row(got.attrs[r]);
      // Widened only to suit Marks, which compares code points.
      std::u32string w32(w.begin(), w.end()), g32(g.begin(), g.end());
      out += std::string(label) + "colours want |" + w + "|\n";
      out += "               got |" + g + "|\n";
      out += "                    " + Marks(w32, g32) + "\n";
    }
  }
  if (out.empty()) return out;
  // Comes after the loop, when the rows of got have added their letters.
  out += "colours:\n" + legend.describe();
  if (legend.size() > known)
    out += "(only on the screen got: the letters after the first " + std::to_string(known) + ")\n";
  return out;
}

::testing::AssertionResult Matches(const Picture& got, std::string_view name, const char* caller) {
  return MatchesFile(got, PictureFile(name, caller));
}

::testing::AssertionResult MatchesFile(const Picture& shown, const std::filesystem::path& file,
                                       Compare how) {
  // A copy, because AsShown changes the attributes before comparing.
  Picture got = shown;
  if (how == Compare::AsShown) HideBlankForegrounds(got);
  // Only a picture of the cells themselves is written: one compared as shown is the scenario
  // test's, rewritten there.
  if (how == Compare::Cells && g_rewriting) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // result is returned.
    std::ofstream(file, std::ios::binary) << Write(got);
    return ::testing::AssertionFailure()
           << "rewrote " << file.string() << " (not checked: run again without --rewrite-pictures)";
  }
  const char* advice = how == Compare::Cells
                           ? " (--rewrite-pictures rewrites it after an intended change)"
                           : " (the scenario test that draws this screen rewrites it, with "
                             "--rewrite-pictures)";
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return ::testing::AssertionFailure() << "no picture " << file.string() << advice << "\n"
                                         << Write(got);
  std::stringstream content;
  content << in.rdbuf();
  std::string why;
  std::optional<Picture> want = Read(content.str(), &why);
  if (!want) return ::testing::AssertionFailure() << file.string() << ": " << why;
  // The file keeps the foregrounds of blanks, so the wanted side gets the same treatment as got;
  // otherwise they would show up as differences.
  if (how == Compare::AsShown) HideBlankForegrounds(*want);
  std::string diff = Diff(*want, got);
  if (diff.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the screen differs from " << file.string() << advice << ":\n"
         << diff;
}

}  // namespace pictures

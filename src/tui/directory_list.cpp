/*
 * Fills a pick list with the current directory's entries, walks into directories on request and
 * describes the highlighted entry below the list. read() rebuilds entries_ and remembers both
 * masks, so that stepInto() can read the next directory in the same way. Row indexes handed to the
 * overrides count from 0 in entries_, while current() counts from 1. run() marks the starting
 * directory before the list takes over and goes back to it afterwards.
 */
#include "tui/directory_list.h"

#include <cstdio>

#include "text/pc_charset.h"
#include "tui/look.h"

namespace tui {
namespace {

constexpr const char* kMonths[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                   "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};

// DOS wildcard match, without regard to case: "*" any run, "?" any one character; "*.*"
// matches every name.
bool Matches(const std::string& mask, const std::string& name) {
  // Taken literally, "*.*" would need a dot and so miss a name such as README.
  if (mask == "*.*" || mask == "*") return true;
  size_t m = 0, n = 0, star = std::string::npos, back = 0;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
      ++m, ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      // The latest star first stands for nothing; each later mismatch makes it swallow one more
      // character. With "a*c" and "abc", 'c' fails against 'b', so back goes from 1 to 2 and 'c'
      // is tried again, this time against 'c'.
      star = m++, back = n;
    } else if (star != std::string::npos) {
      m = star + 1, n = ++back;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // Only stars may be left over when the name is used up: "ab*" matches "ab", "ab?" does not.
  return m == mask.size();
}

}  // namespace

std::string ToPcName(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    text::Utf8Char u = text::DecodeUtf8(std::string_view(name).substr(i));
    bool ok = u.status == text::Utf8Char::Ok;
    int pc = ok ? text::UnicodeToPc(u.cp) : -1;
    // The PC's symbols in 1-31 and 127 are not taken from names: they would look like controls.
    out += pc >= 32 && pc != 127 ? char(pc) : '?';
    // A sequence that does not decode moves on by one byte, so a damaged name gives one "?" for
    // each bad byte and the rest is still read.
    i += ok ? u.len : 1;
  }
  return out;
}

DirectoryList::DirectoryList(screen::Console& console, platform::Files& files, const Look& look)
    : PickList(console, look), files_(files) {
  setTagging(false);
  setColumnWidth(15);
  setMarkCut(true);
}

void DirectoryList::read(const std::string& mask, uint8_t attrMask) {
  // stepInto() passes mask_ itself as mask, so clearing mask_ here first would also empty the mask
  // used below.
  mask_ = mask;
  attrMask_ = attrMask;
  std::string full = mask;
  if (mask.find(':') == std::string::npos && mask.find('/') == std::string::npos) {
    // Joined the way the host writes its folders: a backslash for a DOS-style path.
    std::string dir = ToPcName(files_.currentDirectory());
    const char sep = dir.find('\\') != std::string::npos ? '\\' : '/';
    full = dir +
           (!dir.empty() && (dir.back() == '/' || dir.back() == '\\') ? "" : std::string(1, sep)) +
           mask;
  }
  window().setTitle(full);
  entries_.clear();
  std::vector<platform::DirEntry> all;
  files_.listCurrent(all);
  // Directories first, exactly those whose attribute is 16; then every other entry the
  // attribute mask lets through.
  if (attrMask & platform::kDirectory)
    for (const platform::DirEntry& e : all)
      if (e.attr == platform::kDirectory && Matches(mask, e.name))
        entries_.push_back({e, ToPcName(e.name), true, false});
  // The mask only lets further kinds in: an entry is dropped for carrying one of kHiddenKinds that
  // was not asked for, and plain files pass under every mask.
  uint8_t fileMask = attrMask & platform::kFileBits;
  for (const platform::DirEntry& e : all)
    if (!(e.attr & platform::kDirectory) && (e.attr & ~fileMask & platform::kHiddenKinds) == 0 &&
        Matches(mask, e.name))
      entries_.push_back({e, ToPcName(e.name), false, false});
  // The placeholder keeps the list from being empty, and its zero attribute keeps it from counting
  // as a directory.
  if (entries_.empty()) entries_.push_back({{"No Files", 0, 0, 0, 0}, "No Files", false, true});
}

uint8_t DirectoryList::cellAttr(int32_t i, bool lit) const {
  const Look& look = this->look();
  if (lit) return look.menu[kMenuBarText];
  return entries_[size_t(i)].directoryPass ? look.menu[kMenuDisabled] : look.menu[kMenuText];
}

std::string DirectoryList::Details(const Entry& entry, int width) {
  if (entry.placeholder) return "No matching files found";
  const platform::DirEntry& e = entry.e;
  char rest[96];
  // The date is packed with the day in bits 0-4, the month in bits 5-8 and the years since 1980
  // above them.
  int month = (e.date >> 5) & 15, day = e.date & 31, year = 1980 + (e.date >> 9);
  // The hour is in bits 11-15 and the minute in bits 5-10: 26784 is hour 13, minute 5, shown as "
  // 1:05p".
  int hour = e.time >> 11, minute = (e.time >> 5) & 63;
  int h12 = hour > 12 ? hour - 12 : hour;
  std::string size = (e.attr & platform::kDirectory) ? "<DIR>" : std::to_string(e.size);
  // The four month bits can also hold 0 or 13 to 15; these fall back to the first name, so that
  // the index stays inside kMonths.
  std::snprintf(rest, sizeof rest, "%8s %s%02d,%d %2d:%02d%c %c%c%c%c", size.c_str(),
                kMonths[month >= 1 && month <= 12 ? month - 1 : 0], day, year, h12, minute,
                hour >= 12 ? 'p' : 'a', (e.attr & platform::kReadOnly) ? 'R' : ' ',
                (e.attr & platform::kHidden) ? 'H' : ' ', (e.attr & platform::kSystem) ? 'S' : ' ',
                (e.attr & platform::kArchive) ? 'A' : ' ');
  std::string name = entry.shown;
  if (name.size() < 12) name.resize(12, ' ');
  // A long name is cut, never the rest of the line.
  int room = width - int(std::string(rest).size());
  // With a size of up to eight digits rest takes 32 characters, so a width of 40 leaves 8 for the
  // name. When rest alone is too wide, the name goes entirely and the last cut trims rest.
  if (room < 0) room = 0;
  if (int(name.size()) > room) name.resize(size_t(room));
  std::string line = name + rest;
  if (int(line.size()) > width) line.resize(size_t(width));
  return line;
}

void DirectoryList::drawExtras() {
  Window& w = window();
  int sepRow = w.height() - 1, detRow = w.height();
  // These are the two rows reservedRows() keeps free; a lower window has no place for both.
  if (sepRow < 1) return;
  w.write(1, sepRow, std::string(size_t(w.width()), '\xc4'), w.colours().border);
  std::string d = current() <= count() ? Details(entries_[size_t(current() - 1)], w.width()) : "";
  // The blanks on both sides wipe what a longer details line left behind.
  std::string line(size_t(w.width()), ' ');
  line.replace(size_t((w.width() - int(d.size())) / 2), d.size(), d);
  w.write(1, detRow, line, w.colours().title);
}

bool DirectoryList::stepInto(int32_t i) {
  const Entry& e = entries_[size_t(i)];
  if (e.placeholder || !(e.e.attr & platform::kDirectory)) return false;
  if (!files_.changeDirectory(e.e.name)) return false;
  // read() clears entries_, which e refers into, so e must not be used from here on. The frame is
  // drawn again because read() also changed the title.
  read(mask_, attrMask_);
  window().drawFrame();
  reset();
  return true;
}

// True for a file, for the placeholder and for a directory that could not be entered; clicked()
// answers false for that last case.
bool DirectoryList::entered(int32_t i) { return !stepInto(i); }

bool DirectoryList::clicked(int32_t i) {
  const Entry& e = entries_[size_t(i)];
  if (e.e.attr & platform::kDirectory) {
    stepInto(i);  // a directory that cannot be entered is only highlighted
    return false;
  }
  return true;
}

PickEnd DirectoryList::run() {
  // Taken before the run, since stepInto() changes the current directory during it. Afterwards
  // entries() still holds the directory the user ended in, not the one restored here.
  std::unique_ptr<platform::DirectoryMark> home = files_.markCurrent();
  PickEnd how = PickList::run();
  files_.returnTo(*home);
  return how;
}

}  // namespace tui

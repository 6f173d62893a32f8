/*
 * Converts a help topic between its fixed-size record and strings. Both directions use the same
 * offsets and cut lengths and counts to the field capacities, so neither steps outside the record.
 * The caller's buffer must hold a whole record.
 */
#include "helpfile/help_record.h"

#include <algorithm>
#include <cstring>

namespace helpfile {
namespace {

// Where a record's fields stand: the title's length byte and text, the line count, then the
// lines, each a length byte and its text.
constexpr size_t kTitleAt = 0;
constexpr size_t kLineCountAt = kTitleAt + 1 + kTitleCapacity;
constexpr size_t kLinesAt = kLineCountAt + 1;
constexpr size_t kLineSize = 1 + kLineCapacity;
// The title takes 21 bytes and the count 1, so lines start at 22; twenty lines of 41 bytes bring
// the total to 842.
static_assert(kLinesAt + kLinesCapacity * kLineSize == kRecordSize);

}  // namespace

HelpTopicRecord ParseRecord(const uint8_t* r) {
  HelpTopicRecord t;
  // A length byte of 200 is taken as 20.
  size_t titleLen = std::min<size_t>(r[kTitleAt], kTitleCapacity);
  t.title.assign(reinterpret_cast<const char*>(r + kTitleAt + 1), titleLen);
  int count = std::min<int>(r[kLineCountAt], kLinesCapacity);
  for (int i = 0; i < count; ++i) {
    const uint8_t* line = r + kLinesAt + kLineSize * size_t(i);
    size_t len = std::min<size_t>(line[0], kLineCapacity);
    t.lines.emplace_back(reinterpret_cast<const char*>(line + 1), len);
  }
  return t;
}

void EncodeRecord(const HelpTopicRecord& t, uint8_t* r) {
  // Clearing first gives the zero padding, since the copies below write just the bytes in use.
  std::memset(r, 0, kRecordSize);
  size_t titleLen = std::min<size_t>(t.title.size(), kTitleCapacity);
  r[kTitleAt] = uint8_t(titleLen);
  std::memcpy(r + kTitleAt + 1, t.title.data(), titleLen);
  // Lines past the twentieth are dropped without notice, as are characters past a field's
  // capacity.
  size_t count = std::min<size_t>(t.lines.size(), kLinesCapacity);
  r[kLineCountAt] = uint8_t(count);
  for (size_t i = 0; i < count; ++i) {
    uint8_t* line = r + kLinesAt + kLineSize * i;
    size_t len = std::min<size_t>(t.lines[i].size(), kLineCapacity);
    line[0] = uint8_t(len);
    std::memcpy(line + 1, t.lines[i].data(), len);
  }
}

}  // namespace helpfile

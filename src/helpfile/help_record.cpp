#include "helpfile/help_record.h"

#include <algorithm>
#include <cstring>

namespace helpfile {

HelpTopicRecord ParseRecord(const uint8_t* r) {
  HelpTopicRecord t;
  size_t titleLen = std::min<size_t>(r[0], kTitleCapacity);
  t.title.assign(reinterpret_cast<const char*>(r + 1), titleLen);
  int count = std::min<int>(r[21], kLinesCapacity);
  for (int i = 0; i < count; ++i) {
    const uint8_t* line = r + 22 + 41 * i;
    size_t len = std::min<size_t>(line[0], kLineCapacity);
    t.lines.emplace_back(reinterpret_cast<const char*>(line + 1), len);
  }
  return t;
}

void EncodeRecord(const HelpTopicRecord& t, uint8_t* r) {
  std::memset(r, 0, kRecordSize);
  size_t titleLen = std::min<size_t>(t.title.size(), kTitleCapacity);
  r[0] = uint8_t(titleLen);
  std::memcpy(r + 1, t.title.data(), titleLen);
  size_t count = std::min<size_t>(t.lines.size(), kLinesCapacity);
  r[21] = uint8_t(count);
  for (size_t i = 0; i < count; ++i) {
    uint8_t* line = r + 22 + 41 * i;
    size_t len = std::min<size_t>(t.lines[i].size(), kLineCapacity);
    line[0] = uint8_t(len);
    std::memcpy(line + 1, t.lines[i].data(), len);
  }
}

}  // namespace helpfile

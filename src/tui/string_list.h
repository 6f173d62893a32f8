// An ordered list of texts, numbered from 1, each with eight status flags (flag 0 the tag).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

class StringList {
 public:
  static constexpr int kTagFlag = 0;
  static constexpr size_t kMaxText = 255;

  void append(std::string_view text);
  int32_t count() const { return int32_t(entries_.size()); }
  const std::string& text(int32_t n) const { return entries_.at(size_t(n - 1)).text; }
  bool flag(int32_t n, int bit) const { return entries_.at(size_t(n - 1)).flags >> bit & 1; }
  void setFlag(int32_t n, int bit, bool on);
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    std::string text;
    uint8_t flags = 0;
  };
  std::vector<Entry> entries_;
};

}  // namespace tui

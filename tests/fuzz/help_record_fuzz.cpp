// Any bytes as a help file: every whole record is parsed from a buffer of exactly its size,
// so that a read outside the record is caught.
#include <cstdint>
#include <cstring>
#include <memory>

#include "helpfile/help_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t at = 0; at + helpfile::kRecordSize <= size; at += helpfile::kRecordSize) {
    auto record = std::make_unique<uint8_t[]>(helpfile::kRecordSize);
    std::memcpy(record.get(), data + at, helpfile::kRecordSize);
    helpfile::HelpTopicRecord t = helpfile::ParseRecord(record.get());
    if (t.title.size() > 20 || t.lines.size() > 20) __builtin_trap();
    for (const std::string& l : t.lines)
      if (l.size() > 40) __builtin_trap();
    uint8_t again[helpfile::kRecordSize];
    helpfile::EncodeRecord(t, again);
    helpfile::HelpTopicRecord u = helpfile::ParseRecord(again);
    if (u.title != t.title || u.lines != t.lines) __builtin_trap();
  }
  return 0;
}

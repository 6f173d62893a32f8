// The help file's record: a headerless run of 842-byte topic records, each a title and up to
// twenty lines. Bytes only: no files, no screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace helpfile {

constexpr size_t kRecordSize = 842;
constexpr int kTitleCapacity = 20;
constexpr int kLineCapacity = 40;
constexpr int kLinesCapacity = 20;
// Topic numbers are 8 bits: records past the 255th cannot be shown.
constexpr int kMaxTopics = 255;

struct HelpTopicRecord {
  std::string title;
  std::vector<std::string> lines;  // as many as the record's line count says
};

// A record's fields, each length limited to its field's capacity, so that nothing outside the
// record is ever read.
HelpTopicRecord ParseRecord(const uint8_t* record);
// The record as the file holds it, unused bytes zero.
void EncodeRecord(const HelpTopicRecord& topic, uint8_t* record);

}  // namespace helpfile

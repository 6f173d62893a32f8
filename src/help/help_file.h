// The help file: a headerless run of 842-byte topic records, and its two readers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tui/string_list.h"
#include "ui/context.h"

namespace help {

constexpr size_t kRecordSize = 842;
constexpr int kTitleCapacity = 20;
constexpr int kLineCapacity = 40;
constexpr int kLinesCapacity = 20;
// Topic numbers are 8 bits: records past the 255th cannot be shown.
constexpr int kMaxTopics = 255;

struct HelpTopicRecord {
  std::string title;
  std::vector<std::string> lines;  // lines 1 to lineCount
};

// A record's fields, each length limited to its field's capacity, so that nothing outside the
// record is ever read.
HelpTopicRecord ParseRecord(const uint8_t* record);
// The record as the file holds it, unused bytes zero.
void EncodeRecord(const HelpTopicRecord& topic, uint8_t* record);

// HelpBaseName + ".HLP", at most 12 characters.
std::string HelpFileName(const ui::Context& ctx);

// The help file: from the current folder, else from the first of ctx.helpFolders that has it;
// nullptr when there is none.
std::unique_ptr<platform::RecordFile> OpenHelpFile(ui::Context& ctx);

// Appends every topic's title; false (after the missing-file box) when the file cannot be
// opened. A record that cannot be read whole is the fatal error 100.
bool LoadTopicTitles(ui::Context& ctx, tui::StringList& titles);
// The lines of one topic (1 = the first record).
bool LoadTopicLines(ui::Context& ctx, uint8_t topic, tui::StringList& lines);

// The " Whoops! " box.
void ShowHelpFileMissing(ui::Context& ctx, const std::string& name);

}  // namespace help

/*
 * Finds the help file and reads titles or one topic from it. Both readers open the file afresh and
 * let it close on return, so nothing stays open between calls. A file that cannot be opened is an
 * ordinary failure: a box, then false. A record that is cut short ends the program through an
 * exception instead.
 */
#include "help/help_file.h"

#include "ui/fatal_error.h"
#include "ui/message.h"

namespace help {
namespace {

// Reads record k (from 0) whole, or stops the program with error 100.
void ReadRecord(platform::RecordFile& file, uint64_t k, uint8_t* record, const char* where) {
  // Records follow one another without a header, so record 2 starts at byte 1684.
  long got = file.readAt(k * helpfile::kRecordSize, record, helpfile::kRecordSize);
  if (got != long(helpfile::kRecordSize)) throw ui::FatalError{100, where};
}

}  // namespace

std::string HelpFileName(const ui::Context& ctx) {
  // "Warbalon" is exactly 8 characters and gives "Warbalon.HLP", the full 12; a longer base name
  // is cut before the extension goes on.
  return (ctx.HelpBaseName.substr(0, 8) + ".HLP").substr(0, 12);
}

std::unique_ptr<platform::RecordFile> OpenHelpFile(ui::Context& ctx) {
  std::string name = HelpFileName(ctx);
  // A help file of the user's own in the current folder wins over the one installed.
  std::unique_ptr<platform::RecordFile> file = ctx.files.openRecords(name);
  for (size_t i = 0; !file && i < ctx.helpFolders.size(); ++i)
    file = ctx.files.openRecords(ctx.helpFolders[i] + "/" + name);
  return file;
}

bool LoadTopicTitles(ui::Context& ctx, tui::StringList& titles) {
  std::string name = HelpFileName(ctx);
  std::unique_ptr<platform::RecordFile> file = OpenHelpFile(ctx);
  if (!file) {
    ShowHelpFileMissing(ctx, name);
    return false;
  }
  uint64_t size = file->size();
  uint8_t record[helpfile::kRecordSize];
  // The test is on where a record starts, so a tail shorter than a record is still tried and
  // raises error 100. An empty file gives no titles and still returns true.
  for (uint64_t k = 0; k * helpfile::kRecordSize < size && k < uint64_t(helpfile::kMaxTopics);
       ++k) {
    ReadRecord(*file, k, record, "reading the help topics");
    titles.append(helpfile::ParseRecord(record).title);
  }
  return true;
}

bool LoadTopicLines(ui::Context& ctx, uint8_t topic, tui::StringList& lines) {
  std::string name = HelpFileName(ctx);
  std::unique_ptr<platform::RecordFile> file = OpenHelpFile(ctx);
  if (!file) {
    ShowHelpFileMissing(ctx, name);
    return false;
  }
  uint8_t record[helpfile::kRecordSize];
  int64_t k = int64_t(topic) - 1;  // topic 0 asks for the record before the first
  if (k < 0) throw ui::FatalError{100, "reading a help topic"};
  ReadRecord(*file, uint64_t(k), record, "reading a help topic");
  // Cleared after the read, so the caller's list is untouched when the file is missing or the read
  // fails.
  lines.clear();
  for (const std::string& line : helpfile::ParseRecord(record).lines) lines.append(line);
  return true;
}

void ShowHelpFileMissing(ui::Context& ctx, const std::string& name) {
  ui::ShowMessage(
      ctx,
      {.title = " Whoops! ",
       .width = 50,
       .lines = {"The File, " + name + " is missing.", "This file, of course, is necessary to run",
                 "the various help functions.  Hrodmar,", "God of Help, is NOT amused."}});
}

}  // namespace help

// The help file's two readers, over the files the program is given, and its missing-file box.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "helpfile/help_record.h"
#include "tui/string_list.h"
#include "ui/context.h"

namespace help {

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

#pragma once

#include <string>
#include <vector>

#include "screen/console.h"
#include "ui/context.h"

namespace app {

// The menu colours, the desktop and status bar, the lists and the default settings.
void PrepareProgram(ui::Context& ctx);
// The whole run from start-up to the farewell text; returns the exit code. The help file is
// looked for in the current folder, then in each of helpFolders.
int RunWarbalon(screen::Console& console, platform::Files& files, platform::ChildProcess& child,
                const std::vector<std::string>& helpFolders = {});
// The same, ended however it ends, with the terminal the user's again: a hangup gives 129, a
// fatal file error its number and the "Runtime error" report.
int RunWarbalonToEnd(screen::Console& console, platform::Files& files,
                     platform::ChildProcess& child, const std::vector<std::string>& helpFolders);

}  // namespace app

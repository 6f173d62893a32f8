#pragma once

#include "platform/child_process.h"
#include "ui/context.h"

namespace app {

// The user's command interpreter on a blank screen, until EXIT; a failed start is reported in
// the " DOS Error " box. The interpreter is the given path.
void ShellToDos(ui::Context& ctx, platform::ChildProcess& child, const std::string& interpreter);

}  // namespace app

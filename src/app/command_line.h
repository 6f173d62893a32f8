// The options every edition answers without a screen: --help and --version.
#pragma once

namespace app {

// The exit code once an option was answered (0, or 1 when the output could not be written),
// or -1 when the program is to run. printUsage prints the edition's own usage text.
int AnswerOptions(int argc, char** argv, void (*printUsage)());

}  // namespace app

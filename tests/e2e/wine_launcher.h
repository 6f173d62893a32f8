// The Windows edition under wine as a program that takes no arguments, for a pseudo-terminal.
#pragma once

#include <string>

// The program WARBALON_WINDOWS_EXE names, or "" when it names none.
std::string WindowsExe();
// A script beside the program that runs it under wine in its build folder's own prefix.
std::string WineLauncher(const std::string& exe);
// The folder the program stands in, and wine runs it in.
std::string FolderOf(const std::string& path);
// Runs the program under wine with these arguments and the output read back; the exit status
// in status.
std::string RunUnderWine(const std::string& exe, const std::string& args, int& status);

#include "wine_launcher.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

std::string WindowsExe() {
  const char* exe = std::getenv("WARBALON_WINDOWS_EXE");
  return exe ? exe : "";
}

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

std::string WineLauncher(const std::string& exe) {
  std::string launcher = FolderOf(exe) + "/warbalon-under-wine";
  // What wine's own libraries print (ALSA's complaints about a missing configuration) goes to a
  // log rather than over the console it draws on the terminal.
  std::ofstream(launcher) << "#!/bin/sh\nexec '" WARBALON_WINE_RUN "' '" << FolderOf(exe) << "' '"
                          << exe << "' 2>>'" << FolderOf(exe) << "/wine-stderr.log'\n";
  std::filesystem::permissions(launcher, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  return launcher;
}

std::string RunUnderWine(const std::string& exe, const std::string& args, int& status) {
  std::string command = "'" WARBALON_WINE_RUN "' '" + FolderOf(exe) + "' '" + exe + "' " + args +
                        " </dev/null 2>/dev/null";
  std::string out;
  // Stays -1 if popen fails; otherwise pclose's wait status, to be read with WIFEXITED and
  // WEXITSTATUS.
  status = -1;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    status = pclose(p);
  }
  return out;
}

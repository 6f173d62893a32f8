// Directories and files in memory, for tests.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

// Directories in memory, for tests: paths are joined with "/", ".." goes up.
class FakeFiles : public Files {
 public:
  std::map<std::string, std::vector<DirEntry>> dirs;  // path -> entries (without "." and "..")
  std::set<std::string> unreadable;                   // can be entered but not listed
  std::map<std::string, std::string> contents;        // path -> bytes, for openRecords
  std::string cwd = "/";

  bool listCurrent(std::vector<DirEntry>& out) override;
  std::string currentDirectory() override { return cwd; }
  bool changeDirectory(const std::string& name) override;
  std::unique_ptr<DirectoryMark> markCurrent() override;
  void returnTo(const DirectoryMark& mark) override;
  std::unique_ptr<RecordFile> openRecords(const std::string& name) override;
};

}  // namespace platform

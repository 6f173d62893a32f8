// A directory list: the entries of the current directory in a pick list, directories first,
// with a separator and a details line for the highlighted entry under them.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "tui/pick_list.h"

namespace tui {

class DirectoryList : public PickList {
 public:
  DirectoryList(screen::Console& console, platform::Files& files, const Look& look);

  // Reads the current directory with a file mask and an attribute mask, and makes the full
  // mask the window's title.
  void read(const std::string& mask, uint8_t attrMask);
  // Runs the list; Enter or a click on a directory steps into it, and the folder the run began
  // in is the current one again afterwards.
  PickEnd run() override;

  struct Entry {
    platform::DirEntry e;
    std::string shown;  // the name in the PC character set
    bool directoryPass = false;
    bool placeholder = false;  // "No Files"
  };
  const std::vector<Entry>& entries() const { return entries_; }
  // The details line of an entry, at most width characters.
  static std::string Details(const Entry& entry, int width);

 protected:
  int32_t count() const override { return int32_t(entries_.size()); }
  std::string cellText(int32_t i) const override { return entries_[size_t(i)].shown; }
  uint8_t cellAttr(int32_t i, bool lit) const override;
  int reservedRows() const override { return 2; }
  void drawExtras() override;
  bool entered(int32_t i) override;
  bool clicked(int32_t i) override;

 private:
  bool stepInto(int32_t i);

  platform::Files& files_;
  std::vector<Entry> entries_;
  std::string mask_;
  uint8_t attrMask_ = 0;
};

// A name as the PC character set can show it: characters it lacks become "?".
std::string ToPcName(const std::string& name);

}  // namespace tui

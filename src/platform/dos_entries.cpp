// Directory entries in DOS terms, the same on every host.
#include "platform/files.h"

namespace platform {

uint8_t DosAttributes(const std::string& name, bool directory, bool regular, bool writable) {
  uint8_t a = 0;
  if (directory) a |= kDirectory;
  if (!name.empty() && name[0] == '.' && name != "..") a |= kHidden;
  // DOS has no read-only folders: one the user cannot write to is still a folder to list.
  if (!writable && !directory) a |= kReadOnly;
  if (!directory && !regular) a |= kSystem;
  if (regular) a |= kArchive;
  return a;
}

void DosDateTime(int year, int month, int day, int hour, int minute, int second, uint16_t& date,
                 uint16_t& time) {
  if (year < 1980) {
    year = 1980, month = 1, day = 1, hour = minute = second = 0;
  }
  if (year > 2107) year = 2107;
  date = uint16_t((year - 1980) << 9 | month << 5 | day);
  time = uint16_t(hour << 11 | minute << 5 | second / 2);
}

}  // namespace platform

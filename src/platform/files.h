// Files and directories: the current directory's entries in DOS terms, changing into a
// directory and back, and reading a file of fixed-size records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// DOS attribute bits.
enum : uint8_t {
  kReadOnly = 1,
  kHidden = 2,
  kSystem = 4,
  kDirectory = 16,
  kArchive = 32,
  // The bits that keep a file out of a listing unless the listing asks for them.
  kHiddenKinds = kReadOnly | kHidden | kSystem,
  // The bits a file (not a directory) can have.
  kFileBits = kHiddenKinds | kArchive,
  // Every entry a listing can ask for.
  kAnyEntry = kFileBits | 8 /* volume label */ | kDirectory,
};

struct DirEntry {
  std::string name;   // as the system has it
  uint8_t attr = 0;   // DOS attribute byte
  uint16_t date = 0;  // DOS packed date: (year - 1980) << 9 | month << 5 | day
  uint16_t time = 0;  // DOS packed time: hour << 11 | minute << 5 | second / 2
  uint64_t size = 0;
};

// A place to come back to, kept open so that it is found again even if renamed.
class DirectoryMark {
 public:
  virtual ~DirectoryMark() = default;
};

// A file opened for reading only.
class RecordFile {
 public:
  virtual ~RecordFile() = default;
  virtual uint64_t size() = 0;
  // Reads up to len bytes at offset; returns the count read, or -1 on an error.
  virtual long readAt(uint64_t offset, void* buf, size_t len) = 0;
};

class Files {
 public:
  virtual ~Files() = default;
  // The entries of the current directory in the order the directory gives them, without "."
  // and with ".." first (none at the root). False when the directory cannot be read.
  virtual bool listCurrent(std::vector<DirEntry>& out) = 0;
  virtual std::string currentDirectory() = 0;
  virtual bool changeDirectory(const std::string& name) = 0;
  virtual std::unique_ptr<DirectoryMark> markCurrent() = 0;
  virtual void returnTo(const DirectoryMark& mark) = 0;
  // A regular file of the current directory, read only; the name is matched exactly, else
  // without regard to case. Null when there is none or it cannot be opened.
  virtual std::unique_ptr<RecordFile> openRecords(const std::string& name) = 0;
};

class PosixFiles : public Files {
 public:
  bool listCurrent(std::vector<DirEntry>& out) override;
  std::string currentDirectory() override;
  bool changeDirectory(const std::string& name) override;
  std::unique_ptr<DirectoryMark> markCurrent() override;
  void returnTo(const DirectoryMark& mark) override;
  std::unique_ptr<RecordFile> openRecords(const std::string& name) override;
};

// The same on Windows: names in UTF-8, paths with drive letters and backslashes, and each
// entry's own attribute bits, which are the DOS ones.
class WindowsFiles : public Files {
 public:
  bool listCurrent(std::vector<DirEntry>& out) override;
  std::string currentDirectory() override;
  bool changeDirectory(const std::string& name) override;
  std::unique_ptr<DirectoryMark> markCurrent() override;
  void returnTo(const DirectoryMark& mark) override;
  std::unique_ptr<RecordFile> openRecords(const std::string& name) override;
};

// The files of the host this is built for.
#ifdef _WIN32
using HostFiles = WindowsFiles;
#else
using HostFiles = PosixFiles;
#endif

// The folder that holds the running program, or "" when it cannot be told.
std::string ExecutableFolder();

// The attribute byte for a file of this kind and name.
uint8_t DosAttributes(const std::string& name, bool directory, bool regular, bool writable);
// DOS packed date and time of a local time; before 1980 it is 1 January 1980.
void DosDateTime(int year, int month, int day, int hour, int minute, int second, uint16_t& date,
                 uint16_t& time);

}  // namespace platform

/*
 * Gives the program its folders and files through the wide Windows calls, with names in UTF-8 on
 * the program's side. Names are converted at the border in both directions, and attributes, dates
 * and times are brought into their DOS form. Listing and opening work relative to the process's
 * current folder, which changeDirectory() and returnTo() move for the whole process, so a mark is
 * taken before leaving a folder that is to be found again.
 */
#include <windows.h>

#include <cwchar>

#include "platform/files.h"
#include "platform/windows_host.h"

namespace platform {

// The first call only measures, the second converts. The length is passed explicitly, so no
// terminator is counted: the two bytes C3 A9 give one wide character. Empty text returns early
// because Windows refuses a length of zero.
std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
  return out;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

namespace {

// Windows takes either slash; a name the program joined with '/' is shown with backslashes.
std::wstring WindowsPath(const std::string& name) {
  std::wstring w = WideFromUtf8(name);
  for (wchar_t& c : w)
    if (c == L'/') c = L'\\';
  return w;
}

std::wstring CurrentFolder() {
  // Asked for the size, Windows counts the terminator; having filled the buffer, it does not. For
  // "C:\DOS" that is 7 and then 6, hence the second resize.
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring w(n, L'\0');
  n = GetCurrentDirectoryW(n, w.data());
  w.resize(n);
  return w;
}

// A folder is found again by its path: Windows keeps an open folder from being renamed.
class PathMark : public DirectoryMark {
 public:
  explicit PathMark(std::wstring path) : path(std::move(path)) {}
  std::wstring path;
};

// Owns the handle and closes it at the end. Each read names its own offset, so no read depends on
// where the last one stopped.
class HandleRecords : public RecordFile {
 public:
  explicit HandleRecords(HANDLE h) : h_(h) {}
  ~HandleRecords() override { CloseHandle(h_); }
  uint64_t size() override {
    LARGE_INTEGER size;
    return GetFileSizeEx(h_, &size) ? uint64_t(size.QuadPart) : 0;
  }
  // Repeats short reads until len bytes are there or the file ends, so a result below len means
  // the end of the file. An error gives -1 even when some bytes were already read.
  long readAt(uint64_t offset, void* buf, size_t len) override {
    size_t got = 0;
    while (got < len) {
      OVERLAPPED at{};
      // The 64-bit offset is split in two halves: 0x100000005 becomes 5 and 1.
      at.Offset = DWORD(offset + got);
      at.OffsetHigh = DWORD((offset + got) >> 32);
      DWORD n = 0;
      if (!ReadFile(h_, static_cast<char*>(buf) + got, DWORD(len - got), &n, &at)) {
        if (GetLastError() == ERROR_HANDLE_EOF) break;
        return -1;
      }
      if (n == 0) break;
      got += n;
    }
    return long(got);
  }

 private:
  HANDLE h_;
};

// The local time of a file time, with the daylight saving time of that day.
void LocalDosTime(const FILETIME& ft, uint16_t& date, uint16_t& time) {
  SYSTEMTIME utc, local;
  if (!FileTimeToSystemTime(&ft, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    // A time that cannot be converted becomes the first day a DOS date can hold.
    DosDateTime(1980, 1, 1, 0, 0, 0, date, time);
    return;
  }
  DosDateTime(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond,
              date, time);
}

// "C:\" or "\\server\share\": no parent to list.
bool AtRoot(const std::wstring& folder) {
  if (folder.size() == 3 && folder[1] == L':') return true;
  if (folder.rfind(L"\\\\", 0) == 0) {
    // In "\\server\share\" the backslash after the share is at 14 and the size is 15, so this is a
    // root; "\\server\share\dir" goes on after it and is not. Without that backslash it is a root
    // as well.
    size_t share = folder.find(L'\\', 2);
    size_t rest = share == std::wstring::npos ? share : folder.find(L'\\', share + 1);
    return rest == std::wstring::npos || rest + 1 == folder.size();
  }
  return false;
}

}  // namespace

std::string ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return "";
    // A result as long as the buffer means the path was cut off, so the buffer is doubled and the
    // call repeated.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  // "C:\GAMES\A.EXE" gives "C:\GAMES", while "C:\A.EXE" has its last backslash at 2 and keeps
  // three characters.
  size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return "";
  // The root keeps its backslash ("C:\").
  return Utf8FromWide(path.substr(0, slash == 2 && path[1] == L':' ? 3 : slash));
}

bool WindowsFiles::listCurrent(std::vector<DirEntry>& out) {
  out.clear();
  WIN32_FIND_DATAW fd;
  HANDLE find = FindFirstFileExW(L"*", FindExInfoBasic, &fd, FindExSearchNameMatch, nullptr, 0);
  // A folder without a single entry, such as an empty root, is a good listing with nothing in it;
  // other errors are failures.
  if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  bool root = AtRoot(CurrentFolder());
  std::vector<DirEntry> rest;
  bool sawParent = false;
  DirEntry parent;
  do {
    std::wstring_view name = fd.cFileName;
    if (name == L"." || (name == L".." && root)) continue;
    DirEntry e;
    e.name = Utf8FromWide(name);
    // The file's own attribute bits are the DOS ones.
    e.attr = uint8_t(fd.dwFileAttributes & (kFileBits | kDirectory));
    bool directory = fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    e.size = directory ? 0 : uint64_t(fd.nFileSizeHigh) << 32 | fd.nFileSizeLow;
    LocalDosTime(fd.ftLastWriteTime, e.date, e.time);
    // The parent is held apart so that it comes first in the list, wherever Windows returned it.
    if (name == L"..") {
      parent = e;
      sawParent = true;
    } else {
      rest.push_back(std::move(e));
    }
  } while (FindNextFileW(find, &fd));
  FindClose(find);
  if (sawParent) out.push_back(parent);
  for (DirEntry& e : rest) out.push_back(std::move(e));
  return true;
}

std::string WindowsFiles::currentDirectory() { return Utf8FromWide(CurrentFolder()); }

bool WindowsFiles::changeDirectory(const std::string& name) {
  return SetCurrentDirectoryW(WindowsPath(name).c_str());
}

std::unique_ptr<DirectoryMark> WindowsFiles::markCurrent() {
  return std::make_unique<PathMark>(CurrentFolder());
}

void WindowsFiles::returnTo(const DirectoryMark& mark) {
  // The cast is unchecked: the mark must be one that markCurrent() of this class made.
  SetCurrentDirectoryW(static_cast<const PathMark&>(mark).path.c_str());
}

// Windows matches names without regard to case by itself.
std::unique_ptr<RecordFile> WindowsFiles::openRecords(const std::string& name) {
  // Full sharing lets other programs write, rename or delete the file while it is open here.
  HANDLE h = CreateFileW(WindowsPath(name).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  // Only a file on disk: not a folder, a pipe, a console or a device of that name.
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    // No HandleRecords owns the handle yet, so it is closed by hand.
    CloseHandle(h);
    return nullptr;
  }
  return std::make_unique<HandleRecords>(h);
}

}  // namespace platform

/*
 * Serves directory listings and record files through POSIX calls, all relative to the process's
 * one current directory. changeDirectory and returnTo move that directory, and listCurrent and a
 * relative name in openRecords then follow it. Directory marks and opened record files each own a
 * descriptor, closed when the object goes.
 */
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {

// Holds the directory itself rather than its path, so a return still works after the directory was
// renamed. The descriptor is -1 where the open failed.
class FdMark : public DirectoryMark {
 public:
  explicit FdMark(int fd) : fd(fd) {}
  ~FdMark() override {
    if (fd >= 0) close(fd);
  }
  int fd;
};

class FdRecords : public RecordFile {
 public:
  explicit FdRecords(int fd) : fd_(fd) {}
  ~FdRecords() override { close(fd_); }
  uint64_t size() override {
    struct stat st {};
    return fstat(fd_, &st) == 0 ? uint64_t(st.st_size) : 0;
  }
  // Loops because pread may deliver less than asked. A result below len means the file ended
  // there: 100 bytes asked at offset 950 of a 1000-byte file give 50. An error gives -1, even
  // after some bytes were read.
  long readAt(uint64_t offset, void* buf, size_t len) override {
    size_t got = 0;
    while (got < len) {
      ssize_t n = pread(fd_, static_cast<char*>(buf) + got, len - got, off_t(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return -1;
      if (n == 0) break;
      got += size_t(n);
    }
    return long(got);
  }

 private:
  int fd_;
};

// Read-only means the user may not write it, or nobody may (root may write anything). Worked
// out from the stat data: one system call fewer per entry counts in a big directory.
bool MayWrite(const struct stat& st) {
  static const uid_t uid = geteuid();
  static const std::vector<gid_t> groups = [] {
    std::vector<gid_t> g(size_t(getgroups(0, nullptr)) + 1);
    int n = getgroups(int(g.size()) - 1, g.data());
    g.resize(size_t(n < 0 ? 0 : n));
    g.push_back(getegid());
    return g;
  }();
  if ((st.st_mode & 0222) == 0) return false;
  if (uid == 0) return true;
  // The first class that matches decides alone, as in the kernel: for the owner of a file with
  // mode 0464 the answer is no, though its group may write.
  if (st.st_uid == uid) return st.st_mode & S_IWUSR;
  for (gid_t g : groups)
    if (st.st_gid == g) return st.st_mode & S_IWGRP;
  return st.st_mode & S_IWOTH;
}

}  // namespace

std::string ExecutableFolder() {
  char path[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  std::string p(path, size_t(n));
  size_t slash = p.rfind('/');
  // "/opt/app/prog" gives "/opt/app"; "/prog" gives "/", not an empty string.
  return slash == std::string::npos ? "" : slash == 0 ? "/" : p.substr(0, slash);
}

bool PosixFiles::listCurrent(std::vector<DirEntry>& out) {
  out.clear();
  DIR* dir = opendir(".");
  if (!dir) return false;
  int dfd = dirfd(dir);
  bool root = currentDirectory() == "/";
  std::vector<DirEntry> rest;
  bool sawParent = false;
  DirEntry parent;
  while (dirent* d = readdir(dir)) {
    std::string name = d->d_name;
    if (name == ".") continue;
    if (name == ".." && root) continue;
    DirEntry e;
    e.name = name;
    struct stat st {};
    bool ok = fstatat(dfd, d->d_name, &st, 0) == 0;  // a link counts as what it points to
    // A dangling link is still listed, with the link's own date, size 0 and neither directory nor
    // regular file.
    if (!ok) fstatat(dfd, d->d_name, &st, AT_SYMLINK_NOFOLLOW);
    bool directory = ok && S_ISDIR(st.st_mode);
    bool regular = ok && S_ISREG(st.st_mode);
    bool writable = ok && MayWrite(st);
    e.attr = DosAttributes(name, directory, regular, writable);
    e.size = regular ? uint64_t(st.st_size) : 0;
    tm local{};
    time_t mt = st.st_mtime;
    localtime_r(&mt, &local);
    DosDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, e.date, e.time);
    if (name == "..") {
      parent = e;
      sawParent = true;
    } else {
      rest.push_back(std::move(e));
    }
  }
  closedir(dir);
  // readdir promises no order, so the parent entry is held back to come first; the others stay as
  // read.
  if (sawParent) out.push_back(parent);
  for (DirEntry& e : rest) out.push_back(std::move(e));
  return true;
}

std::string PosixFiles::currentDirectory() {
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf)) return buf;
  return "?";
}

bool PosixFiles::changeDirectory(const std::string& name) { return chdir(name.c_str()) == 0; }

std::unique_ptr<DirectoryMark> PosixFiles::markCurrent() {
  return std::make_unique<FdMark>(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void PosixFiles::returnTo(const DirectoryMark& mark) {
  // The cast is unchecked: the mark must come from markCurrent.
  const auto& m = static_cast<const FdMark&>(mark);
  if (m.fd >= 0) (void)!fchdir(m.fd);
}

std::unique_ptr<RecordFile> PosixFiles::openRecords(const std::string& name) {
  std::string found = name;
  // An exact name wins; otherwise the first entry that differs only in case is taken, in directory
  // order.
  if (access(name.c_str(), F_OK) != 0) {
    found.clear();
    if (DIR* dir = opendir(".")) {
      while (dirent* d = readdir(dir))
        if (strcasecmp(d->d_name, name.c_str()) == 0) {
          found = d->d_name;
          break;
        }
      closedir(dir);
    }
    if (found.empty()) return nullptr;
  }
  // Read only, and never blocking on a FIFO or device of that name.
  int fd = open(found.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st {};
  // Checked on the open descriptor, so the file tested is the one read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  // Non-blocking mode was needed only for the open.
  int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<FdRecords>(fd);
}

}  // namespace platform

/*
 * Serves directory listings and file bytes from maps keyed by absolute path. Relative names are
 * joined to cwd, which changeDirectory moves and returnTo puts back from a mark taken earlier.
 * Opened records read straight from the stored contents.
 */
#include "fake_files.h"

namespace platform {
namespace {

class PathMark : public DirectoryMark {
 public:
  explicit PathMark(std::string p) : path(std::move(p)) {}
  std::string path;
};

std::string Parent(const std::string& p) {
  size_t at = p.rfind('/');
  // "/nest" has its only slash at 0 and yields "/", as does "/" itself, so going up stops at the
  // root.
  return at == 0 || at == std::string::npos ? "/" : p.substr(0, at);
}

class MemoryRecords : public RecordFile {
 public:
  explicit MemoryRecords(const std::string& b) : bytes(b) {}
  uint64_t size() override { return bytes.size(); }
  long readAt(uint64_t offset, void* buf, size_t len) override {
    if (offset >= bytes.size()) return 0;
    size_t n = bytes.size() - offset < len ? size_t(bytes.size() - offset) : len;
    bytes.copy(static_cast<char*>(buf), n, size_t(offset));
    return long(n);
  }
  // A reference, not a copy: the entry in contents must outlive this object.
  const std::string& bytes;
};

}  // namespace

std::unique_ptr<RecordFile> FakeFiles::openRecords(const std::string& name) {
  // A name with a folder ("/usr/share/x") stands for itself.
  std::string path = name.compare(0, 1, "/") == 0 ? name : (cwd == "/" ? "/" : cwd + "/") + name;
  auto it = contents.find(path);
  if (it == contents.end()) return nullptr;
  return std::make_unique<MemoryRecords>(it->second);
}

bool FakeFiles::listCurrent(std::vector<DirEntry>& out) {
  out.clear();
  if (unreadable.count(cwd) || !dirs.count(cwd)) return false;
  if (cwd != "/") out.push_back({"..", kDirectory, 0, 0, 0});
  for (const DirEntry& e : dirs[cwd]) out.push_back(e);
  return true;
}

bool FakeFiles::changeDirectory(const std::string& name) {
  std::string next = name == ".." ? Parent(cwd) : (cwd == "/" ? "/" : cwd + "/") + name;
  if (!dirs.count(next)) return false;
  cwd = next;
  return true;
}

std::unique_ptr<DirectoryMark> FakeFiles::markCurrent() { return std::make_unique<PathMark>(cwd); }

void FakeFiles::returnTo(const DirectoryMark& mark) {
  // The cast is unchecked, so the mark must be one that markCurrent made here.
  cwd = static_cast<const PathMark&>(mark).path;
}

}  // namespace platform

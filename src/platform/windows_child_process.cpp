#include <windows.h>

#include <string>

#include "platform/child_process.h"
#include "platform/windows_host.h"

namespace platform {
namespace {

// Every child is put in one job that is ended when this process ends, however it ends (the
// window closed, the task killed): no shell is left behind on a console nobody reads.
HANDLE ChildJob() {
  static HANDLE job = [] {
    HANDLE j = CreateJobObjectW(nullptr, nullptr);
    if (j) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      SetInformationJobObject(j, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    return j;
  }();
  return job;
}

}  // namespace

int DosErrorForWindows(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
      return 2;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return 5;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT:
      return 8;
    case ERROR_BAD_FORMAT:
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
      return 11;
    default:
      return 31;
  }
}

std::string WindowsChildProcess::interpreter() const {
  wchar_t buf[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"COMSPEC", buf, MAX_PATH);
  if (n > 0 && n < MAX_PATH) return Utf8FromWide({buf, n});
  return "cmd.exe";
}

int WindowsChildProcess::run(const std::string& path) {
  std::wstring program = WideFromUtf8(path);
  // The program's name alone is its command line; quoted, since a path may hold blanks.
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // A bare name ("cmd.exe") is looked for as Windows does; a path is taken as it is.
  bool bare = program.find_first_of(L"\\/:") == std::wstring::npos;
  if (!CreateProcessW(bare ? nullptr : program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_SUSPENDED, nullptr, nullptr, &startup, &process))
    return DosErrorForWindows(GetLastError());
  if (HANDLE job = ChildJob()) AssignProcessToJobObject(job, process.hProcess);
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  return 0;
}

}  // namespace platform

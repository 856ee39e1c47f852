// Holds the process of a running test program, named by its file name, and
// says the exit code Windows gives it when it ends. Wine's server kills a
// process that has given its exit code but is slow to leave (a loaded
// machine, OpenGL's teardown), so the Unix status alone may not be the
// program's: the code held here is.
//   exit_holder.exe NAME.exe   waits (up to a minute) for the process to
//                              run, prints "held", then "exit code N" once it
//                              ends (or "still running" after 10 min)
// Held from its start, a program cannot end unseen before it is asked to.
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Every process of that file name, case as Windows compares names.
std::vector<DWORD> ProcessesNamed(const char* name) {
  std::vector<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, name) == 0) ids.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return ids;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::vector<DWORD> ids = ProcessesNamed(argv[1]);
  for (DWORD start = GetTickCount(); ids.size() != 1 && GetTickCount() - start < 60000;) {
    Sleep(100);
    ids = ProcessesNamed(argv[1]);
  }
  if (ids.size() != 1) {
    std::printf("%u processes named %s\n", static_cast<unsigned>(ids.size()), argv[1]);
    return 1;
  }
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, ids[0]);
  if (!process) {
    std::printf("cannot hold %s\n", argv[1]);
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  DWORD code = STILL_ACTIVE;
  bool ended =
      WaitForSingleObject(process, 600000) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code);
  CloseHandle(process);
  if (!ended) {
    std::printf("still running\n");
    return 1;
  }
  std::printf("exit code %lu\n", static_cast<unsigned long>(code));
  std::fflush(stdout);
  return 0;
}

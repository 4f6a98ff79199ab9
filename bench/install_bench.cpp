// The copy engine against its floor, under Wine: the engine installs a payload from a distribution
// folder with its progress bar served by a window thread, and a plain loop of CreateFile, WriteFile,
// SetFileTime, SetFileAttributes and CloseHandle writes the same files; both are timed in one run, best
// of a few rounds alternating, and the ratio is printed. A fresh process then installs once more and
// prints its peak memory from the process's counters.
//
//   install_bench WORKFOLDER DISTFOLDER
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/rawwrite.h"
#include "framework/os/osys_process.h"
#include "framework/os/owned.h"
#include "framework/ui/wincontrols_win32.h"
#include "setup/copyworker.h"
#include "setup/setupstate.h"

#define INSTALLBENCH_ROUNDS 3

namespace {

using namespace RAWWRITE;

unsigned __stdcall InstallThread(void *argument) {
  COPYWINDOWS *windows = static_cast<COPYWINDOWS *>(argument);
  COPYWORKER worker(*windows);
  return worker.Install() ? 0 : 1;
}

// The copy engine as the copy page runs it: the worker on its own thread, its progress messages served
// by this thread's window while it waits. The distribution folder is the current folder.
bool RunEngine(const std::string &folder) {
  InstallDir = folder.c_str();
  WINDOW owner(WS_OVERLAPPEDWINDOW, "install bench", 0, 0, 400, 100, nullptr, 0, 0, nullptr, nullptr);
  PROGRESSBAR progress(owner.Hwnd(), 901, 10, 10, 300, 20);
  COPYWINDOWS windows = {nullptr, progress.Hwnd(), nullptr};
  OWNEDHANDLE thread = OSYS::CreateThread(InstallThread, &windows);
  if (!thread.IsValid() || !WinWaitForSingleObject(thread.Get(), -1))
    return false;
  DWORD code = 1;
  GetExitCodeThread(thread.Get(), &code);
  return code == 0;
}

bool Compare(const std::string &work) {
  std::string reference = work + "\\reference";
  if (!RunEngine(reference)) {
    printf("the engine failed\n");
    return false;
  }
  PAYLOAD payload;
  Collect(reference + "\\", "", &payload);
  double engine = 0, raw = 0;
  const char *failed = "";
  if (!BestOfRounds(
          INSTALLBENCH_ROUNDS, [&](int round) { return RunEngine(work + "\\engine" + std::to_string(round)); },
          [&](int round) { return RunRaw(payload, work + "\\raw" + std::to_string(round)); }, &engine, &raw, &failed)) {
    printf("the %s run failed\n", failed);
    return false;
  }
  size_t bytes = 0;
  for (const PAYLOADFILE &file : payload.files)
    bytes += file.data.size();
  printf("%7zu files %4zu folders %6.1f MB   copy engine %6.2f s   raw loop %6.2f s   ratio %5.2f\n",
         payload.files.size(), payload.folders.size(), bytes / 1e6, engine, raw, engine / raw);
  return true;
}

// Peak private bytes and working set of this process, before and after one install.
bool Memory(const std::string &folder) {
  PROCESS_MEMORY_COUNTERS before = {}, after = {};
  before.cb = after.cb = sizeof(before);
  GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof(before));
  bool ok = RunEngine(folder);
  GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof(after));
  printf("peak memory of the installing process: private %.1f MB (%.1f MB before the copy), working set %.1f MB "
         "(%.1f MB before)\n",
         after.PeakPagefileUsage / 1048576.0, before.PeakPagefileUsage / 1048576.0,
         after.PeakWorkingSetSize / 1048576.0, before.PeakWorkingSetSize / 1048576.0);
  return ok;
}

int RunChild(const std::string &self, const std::string &work) {
  std::string commandline = "\"" + self + "\" --memory \"" + work + "\\memory\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &commandline[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return 1;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return static_cast<int>(code);
}

} // namespace

int main(int argc, char **argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc == 3 && std::string(argv[1]) == "--memory")
    return Memory(argv[2]) ? 0 : 1;
  if (argc < 3) {
    fprintf(stderr, "usage: install_bench WORKFOLDER DISTFOLDER\n");
    return 2;
  }
  SetCurrentDirectoryA(argv[2]);
  if (!Compare(argv[1]))
    return 1;
  return RunChild(argv[0], argv[1]);
}

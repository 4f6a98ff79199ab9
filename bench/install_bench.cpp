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

#include "framework/os/osys_process.h"
#include "framework/os/owned.h"
#include "framework/ui/wincontrols_win32.h"
#include "setup/copyworker.h"
#include "setup/setupstate.h"

#define INSTALLBENCH_ROUNDS 3

namespace {

struct PAYLOADFILE {
  std::string path; // below the install folder
  std::vector<char> data;
  FILETIME written;
  DWORD attributes;
};

struct PAYLOAD {
  std::vector<std::string> folders; // parents first
  std::vector<PAYLOADFILE> files;
};

double Seconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool ReadAll(const std::string &path, std::vector<char> *data) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD size = GetFileSize(file, nullptr), got = 0;
  data->resize(size);
  BOOL read = size == 0 || ReadFile(file, data->data(), size, &got, nullptr);
  CloseHandle(file);
  return read && got == size;
}

void Collect(const std::string &root, const std::string &below, PAYLOAD *payload) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((root + below + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  std::vector<std::string> folders;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..")
      continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      folders.push_back(below + name);
      continue;
    }
    PAYLOADFILE file = {below + name, {}, found.ftLastWriteTime, found.dwFileAttributes};
    if (ReadAll(root + file.path, &file.data))
      payload->files.push_back(std::move(file));
  } while (FindNextFileA(search, &found));
  FindClose(search);
  for (const std::string &folder : folders) {
    payload->folders.push_back(folder);
    Collect(root, folder + "\\", payload);
  }
}

// The floor: what writing the files takes with nothing but the calls that make them.
bool RunRaw(const PAYLOAD &payload, const std::string &folder) {
  CreateDirectoryA(folder.c_str(), nullptr);
  for (const std::string &sub : payload.folders)
    CreateDirectoryA((folder + "\\" + sub).c_str(), nullptr);
  for (const PAYLOADFILE &file : payload.files) {
    std::string path = folder + "\\" + file.path;
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
      return false;
    DWORD written = 0;
    BOOL ok = WriteFile(handle, file.data.data(), static_cast<DWORD>(file.data.size()), &written, nullptr) &&
              SetFileTime(handle, nullptr, nullptr, &file.written);
    CloseHandle(handle);
    if (!ok || !SetFileAttributesA(path.c_str(), file.attributes))
      return false;
  }
  return true;
}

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
  double engine = 1e9, raw = 1e9;
  for (int round = 0; round < INSTALLBENCH_ROUNDS; round++) {
    std::string suffix = std::to_string(round);
    // Alternating the order keeps a warm or cold cache from favouring one side.
    for (int side = 0; side < 2; side++) {
      bool engineTurn = (side + round) % 2 == 0;
      double start = Seconds();
      bool ok = engineTurn ? RunEngine(work + "\\engine" + suffix) : RunRaw(payload, work + "\\raw" + suffix);
      double took = Seconds() - start;
      if (!ok) {
        printf("the %s run failed\n", engineTurn ? "engine" : "raw");
        return false;
      }
      double &best = engineTurn ? engine : raw;
      best = std::min(best, took);
    }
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

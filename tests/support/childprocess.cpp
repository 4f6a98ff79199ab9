// The child-process runner of the tests.
#include "tests/support/childprocess.h"

#include <vector>

namespace TESTSUPPORT {

CHILDPROCESS::~CHILDPROCESS() {
  if (Process.IsValid())
    Wait(1000);
}

bool CHILDPROCESS::Start(const std::string &commandline, const std::string &folder) {
  std::vector<char> line(commandline.begin(), commandline.end());
  line.push_back(0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process))
    return false;
  OWNEDHANDLE thread(process.hThread);
  Process.Reset(process.hProcess);
  ProcessId = process.dwProcessId;
  return true;
}

int CHILDPROCESS::Wait(int timeoutms) {
  if (!Process.IsValid())
    return -1;
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(Process.Get(), static_cast<DWORD>(timeoutms)) == WAIT_OBJECT_0) {
    GetExitCodeProcess(Process.Get(), &code);
  } else {
    TerminateProcess(Process.Get(), static_cast<UINT>(-1));
    WaitForSingleObject(Process.Get(), 5000);
  }
  Process.Reset();
  return static_cast<int>(code);
}

int RunProcess(const std::string &commandline, const std::string &folder, int timeoutms) {
  CHILDPROCESS child;
  return child.Start(commandline, folder) ? child.Wait(timeoutms) : -1;
}

} // namespace TESTSUPPORT

// The child-process runner of the tests.
#include "tests/support/childprocess.h"

#include <vector>

namespace TESTSUPPORT {

CHILDPROCESS::~CHILDPROCESS() {
  // A child still held is waited for 1 s; Wait ends it if it has not exited by then.
  if (Process.IsValid())
    Wait(1000);
}

bool CHILDPROCESS::Start(const std::string &commandline, const std::string &folder) {
  // CreateProcessA may write into its command line, so it gets a writable, zero-terminated copy.
  std::vector<char> line(commandline.begin(), commandline.end());
  line.push_back(0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // Handles are not inherited, and an empty folder leaves the child in the parent's current
  // folder.
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process))
    return false;
  OWNEDHANDLE thread(process.hThread);
  Process.Reset(process.hProcess);
  ProcessId = process.dwProcessId;
  return true;
}

// Returns the exit code, or -1 if nothing is running. On timeout, the child is terminated and -1
// is returned. Both paths release the handle, so a second Wait, or the destructor, does nothing.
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

std::string ConsoleOutput(const std::string &commandline, int timeoutms) {
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  CreatePipe(&read, &write, &inherit, 0);
  // Only the write end goes to the child. The parent closes its own copy once the child has
  // started, so ReadFile fails, and the loop ends, when the child closes its output.
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  PROCESS_INFORMATION process = {};
  std::string line = commandline, output;
  if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    CloseHandle(write);
    write = nullptr;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(read, buffer, sizeof(buffer), &got, nullptr) && got > 0)
      output.append(buffer, got);
    WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutms));
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  // Still open here only when the process could not be started; the output is then empty.
  if (write)
    CloseHandle(write);
  CloseHandle(read);
  return output;
}

} // namespace TESTSUPPORT

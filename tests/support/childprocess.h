// One runner of child processes for the tests: owned handles and a time-out.
#pragma once

#include <windows.h>

#include <string>

#include "framework/os/owned.h"

namespace TESTSUPPORT {

// A program started by a test; one still running when the object goes is ended.
class CHILDPROCESS {
public:
  CHILDPROCESS() = default;
  ~CHILDPROCESS();
  CHILDPROCESS(const CHILDPROCESS &) = delete;
  CHILDPROCESS &operator=(const CHILDPROCESS &) = delete;

  // Starts commandline (the program quoted where it holds blanks) in folder, the test's current folder
  // when empty; false when it did not start.
  bool Start(const std::string &commandline, const std::string &folder = std::string());
  // Waits up to timeoutms for the end: the exit code, or -1 when it did not end in time (it is ended
  // then) or never started.
  int Wait(int timeoutms = 30000);
  DWORD Id() const { return ProcessId; }

private:
  OWNEDHANDLE Process;
  DWORD ProcessId = 0;
};

// Starts commandline in folder and waits for it: the exit code, or -1 (see CHILDPROCESS::Wait).
int RunProcess(const std::string &commandline, const std::string &folder = std::string(), int timeoutms = 30000);

// Runs a console program to its end: what it wrote to its standard output and error.
std::string ConsoleOutput(const std::string &commandline, int timeoutms = 30000);

} // namespace TESTSUPPORT

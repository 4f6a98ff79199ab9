// Copies the shipped files into a temporary distribution folder and starts setup.exe there.
#include "tests/e2e/setuprun.h"

#include "tools/uidriver/uidriver.h"

SETUPRUN::SETUPRUN(const std::vector<std::string> &languages) {
  std::string dist = TESTSUPPORT::Env("ORLIX_DIST_DIR");
  CopyFileA((dist + "\\setup.exe").c_str(), Folder.File("setup.exe").c_str(), FALSE);
  for (const std::string &language : languages) {
    std::string module = "setup" + language + ".dll";
    CopyFileA((dist + "\\" + module).c_str(), Folder.File(module.c_str()).c_str(), FALSE);
  }
}

SETUPRUN::~SETUPRUN() {
  if (Process.hProcess) {
    Wait(1000);
  }
}

bool SETUPRUN::AddTool(const char *toolpath, const char *name) {
  std::string tools = TESTSUPPORT::Env("ORLIX_TOOLS_DIR");
  return CopyFileA((tools + "\\" + toolpath).c_str(), Folder.File(name).c_str(), FALSE) != FALSE;
}

bool SETUPRUN::Start(const std::string &arguments, const std::string &startdir) {
  std::string commandline = "\"" + Folder.File("setup.exe") + "\"" + (arguments.empty() ? "" : " " + arguments);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  std::string folder = startdir.empty() ? Folder.Path() : startdir;
  return CreateProcessA(nullptr, &commandline[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &Process) != FALSE;
}

void SETUPRUN::AnswerBoxes() {
  HWND box = UIDRIVER::WaitForProcessMessageBox(Process.dwProcessId, 0);
  if (!box)
    return;
  Answered.push_back(UIDRIVER::GetText(box) + "|" + UIDRIVER::MessageBoxText(box));
  if (!UIDRIVER::Click(box, IDOK))
    UIDRIVER::Click(box, IDNO);
  UIDRIVER::WaitForClose(box, 5000);
}

int SETUPRUN::Wait(int timeoutms) {
  if (!Process.hProcess)
    return -1;
  DWORD code = static_cast<DWORD>(-1);
  DWORD start = GetTickCount();
  DWORD rc;
  while ((rc = WaitForSingleObject(Process.hProcess, 200)) == WAIT_TIMEOUT &&
         static_cast<int>(GetTickCount() - start) < timeoutms)
    AnswerBoxes();
  if (rc == WAIT_OBJECT_0)
    GetExitCodeProcess(Process.hProcess, &code);
  else
    TerminateProcess(Process.hProcess, static_cast<UINT>(-1));
  CloseHandle(Process.hProcess);
  CloseHandle(Process.hThread);
  Process = {};
  return static_cast<int>(code);
}

int SETUPRUN::Run(const std::string &arguments, const std::string &startdir) {
  return Start(arguments, startdir) ? Wait() : -1;
}

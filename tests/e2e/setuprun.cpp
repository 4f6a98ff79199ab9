// Copies the shipped files into a temporary distribution folder and starts setup.exe there.
#include "tests/e2e/setuprun.h"

#include "framework/os/owned.h"
#include "lang/resource_ids.h"
#include "tools/uidriver/uidriver.h"

// Copies setup.exe and one setup<language>.dll per listed language from ORLIX_DIST_DIR into the
// temporary folder; {"english","german"} gives setupenglish.dll and setupgerman.dll.
SETUPRUN::SETUPRUN(const std::vector<std::string> &languages) {
  std::string dist = TESTSUPPORT::Env("ORLIX_DIST_DIR");
  CopyFileA((dist + "\\setup.exe").c_str(), Folder.File("setup.exe").c_str(), FALSE);
  for (const std::string &language : languages) {
    std::string module = "setup" + language + ".dll";
    CopyFileA((dist + "\\" + module).c_str(), Folder.File(module.c_str()).c_str(), FALSE);
  }
}

SETUPRUN::~SETUPRUN() { Child.Wait(1000); }

// Overwrites any earlier copy, so a test can put a different tool in place as setup.exe before
// each run in the same folder.
bool SETUPRUN::AddTool(const char *toolpath, const char *name) {
  std::string tools = TESTSUPPORT::Env("ORLIX_TOOLS_DIR");
  return CopyFileA((tools + "\\" + toolpath).c_str(), Folder.File(name).c_str(), FALSE) != FALSE;
}

bool SETUPRUN::Start(const std::string &arguments, const std::string &startdir) {
  // The path is quoted so spaces in the temporary folder survive; an empty startdir means the
  // distribution folder.
  std::string commandline = "\"" + Folder.File("setup.exe") + "\"" + (arguments.empty() ? "" : " " + arguments);
  return Child.Start(commandline, startdir.empty() ? Folder.Path() : startdir);
}

HWND SETUPRUN::StartWizard(const std::string &arguments, int timeoutms) {
  if (!Start(arguments))
    return nullptr;
  HWND wizard = UIDRIVER::WaitForWindow(nullptr, "#32770", Child.Id(), timeoutms);
  // The wizard counts as ready only once its heading has text and it is idle; any failure gives
  // nullptr.
  if (!wizard || UIDRIVER::WaitForTextChange(wizard, IDC_WIZARD_HEADING, "", timeoutms).empty() ||
      !UIDRIVER::WaitForIdle(wizard, timeoutms))
    return nullptr;
  return wizard;
}

void SETUPRUN::AnswerBoxes() {
  // A zero timeout only polls; a box found is recorded as "title|text" and answered OK, else No.
  HWND box = UIDRIVER::WaitForProcessMessageBox(Child.Id(), 0);
  if (!box)
    return;
  Answered.push_back(UIDRIVER::GetText(box) + "|" + UIDRIVER::MessageBoxText(box));
  if (!UIDRIVER::Click(box, IDOK))
    UIDRIVER::Click(box, IDNO);
  UIDRIVER::WaitForClose(box, 5000);
}

int SETUPRUN::Wait(int timeoutms) {
  OWNEDHANDLE process(OpenProcess(SYNCHRONIZE, FALSE, Child.Id()));
  DWORD start = GetTickCount();
  // Boxes are answered every 200 ms so none can keep the child from ending.
  while (process.IsValid() && WaitForSingleObject(process.Get(), 200) == WAIT_TIMEOUT &&
         static_cast<int>(GetTickCount() - start) < timeoutms)
    AnswerBoxes();
  // Time already spent is taken off; 20300 ms spent of 20000 gives -300, passed on as 0.
  int left = timeoutms - static_cast<int>(GetTickCount() - start);
  return Child.Wait(left > 0 ? left : 0);
}

int SETUPRUN::Run(const std::string &arguments, const std::string &startdir) {
  return Start(arguments, startdir) ? Wait() : -1;
}

// Runs the real setup.exe from a fresh distribution folder, as a maker ships it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/childprocess.h"
#include "tests/support/testsupport.h"

class SETUPRUN {
public:
  // A folder holding setup.exe and the language modules named by languages ("english", "german").
  explicit SETUPRUN(const std::vector<std::string> &languages = {"english"});
  ~SETUPRUN();
  SETUPRUN(const SETUPRUN &) = delete;
  SETUPRUN &operator=(const SETUPRUN &) = delete;

  // Copies a file from the build's tools folder into the distribution folder under another name.
  bool AddTool(const char *toolpath, const char *name);
  std::string File(const char *name) const { return Folder.File(name); }
  const std::string &Path() const { return Folder.Path(); }

  // Starts setup.exe with arguments from the folder startdir (the distribution folder when empty).
  bool Start(const std::string &arguments, const std::string &startdir = std::string());
  // Starts setup.exe from the distribution folder and waits until its wizard shows a page with a heading
  // and runs its loop; the wizard, or NULL when none came within timeoutms.
  HWND StartWizard(const std::string &arguments, int timeoutms = 20000);
  // Waits for the started program, answering every message box it shows with OK (No for a question);
  // its exit code, or -1 on a time-out (the program is then ended).
  int Wait(int timeoutms = 60000);
  // The boxes Wait answered, as "caption|text".
  const std::vector<std::string> &Boxes() const { return Answered; }
  int Run(const std::string &arguments, const std::string &startdir = std::string());
  DWORD ProcessId() const { return Child.Id(); }

private:
  void AnswerBoxes();

  TESTSUPPORT::TEMPFOLDER Folder;
  TESTSUPPORT::CHILDPROCESS Child;
  std::vector<std::string> Answered;
};

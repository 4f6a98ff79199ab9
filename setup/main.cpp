// Setup main: initialises the application, loads the hook library and takes one of the three roads.
#include <windows.h>

#include "framework/app/approot.h"
#include "framework/app/orlix.h"
#include "framework/text/paths.h"
#include "setup/hooklibrary.h"
#include "setup/roads.h"
#include "setup/setupstate.h"

namespace {

void ChangeToProgramFolder(const char *programpath) {
  // A drive's root keeps its separator: "C:" alone would name the drive's current folder.
  STRING folder = PATHS::FolderOf(STRING(programpath));
  SetCurrentDirectoryA(folder.Ptr());
  LOGIT("SETUP::main AUTODIR %s\n", folder.Ptr());
}

} // namespace

int SetupMain(int argc, char **argv, char **) {
  const char *programpath = argc > 0 ? argv[0] : "";
  AppInit(programpath, "setup", "1.00", nullptr);
  if (TestArg("AUTODIR"))
    ChangeToProgramFolder(programpath);
  int exitcode = 0;
  {
    HOOKLIBRARY hooks(GetProgramDirectory());
    if (hooks.Loaded())
      AssertionReport(fpSetupHook != nullptr, "fpSetupHook", "main", 75, nullptr, FALSE);
    if (!AdminCommands(exitcode) && !TestArgValue("ORDER", 0)) {
      if (TestArgValue("REMOVE", 0))
        Uninstall(programpath);
      else
        InstallSession();
    }
  }
  return exitcode;
}

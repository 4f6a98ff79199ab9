// Setup main: initialises the application, loads the hook library and takes one of the three roads.
#include <windows.h>

#include "framework/app/approot.h"
#include "framework/app/orlix.h"
#include "setup/roads.h"
#include "setup/setupstate.h"

namespace {

// The hook library beside the program, loaded by its full path: the safe library search would not find it.
class HOOKLIBRARY {
public:
  HOOKLIBRARY() {
    STRING path = GetProgramDirectory() + "\\SETUPHOOK.dll";
    Module = LoadLibraryA(path.Ptr());
    LOGIT("SETUP::main hook library %s: %p\n", path.Ptr(), static_cast<void *>(Module));
  }
  ~HOOKLIBRARY() {
    if (Module)
      FreeLibrary(Module);
  }
  HOOKLIBRARY(const HOOKLIBRARY &) = delete;
  HOOKLIBRARY &operator=(const HOOKLIBRARY &) = delete;

  BOOL Loaded() const { return Module != nullptr; }
  void *Function(const char *name) const { return reinterpret_cast<void *>(GetProcAddress(Module, name)); }

private:
  HMODULE Module;
};

void ChangeToProgramFolder(const char *programpath) {
  STRING folder(programpath);
  STRING_SIZE_T slash = -1;
  for (STRING_SIZE_T i = 0; i < folder.Length(); i++)
    if (folder[i] == '\\' || folder[i] == '/')
      slash = i;
  if (slash >= 0)
    folder.Truncate(slash);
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
    HOOKLIBRARY hooks;
    if (hooks.Loaded()) {
      fpSetupHook = reinterpret_cast<SETUPHOOKFUNC>(hooks.Function("SetupHook"));
      AssertionReport(fpSetupHook != nullptr, "fpSetupHook", "main", 75, nullptr, FALSE);
      fpNewSetupHook = reinterpret_cast<NEWSETUPHOOKFUNC>(hooks.Function("NewSetupHook"));
    }
    if (!AdminCommands(exitcode) && !TestArgValue("ORDER", 0)) {
      if (TestArgValue("REMOVE", 0))
        Uninstall(programpath);
      else
        InstallSession();
    }
    if (hooks.Loaded())
      fpSetupHook = nullptr;
  }
  return exitcode;
}

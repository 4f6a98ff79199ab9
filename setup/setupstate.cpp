// The session state's hook pointers and their built-in defaults.
#include "setup/setupstate.h"

#include "framework/app/orlix.h"

// Accepts every event by returning 1; the event and text are ignored.
int __stdcall SetupHookDefault(int32_t, const char *) { return 1; }

// Logs the event, value and object pointer of each call and accepts it by returning 1; the three
// intptr_t arguments are ignored.
int __stdcall NewSetupHookDummy(int32_t event, int32_t value, intptr_t, intptr_t, intptr_t, void *object) {
  LOGIT("SETUP::NewSetupHookDummy %d %d %p\n", static_cast<int>(event), static_cast<int>(value), object);
  return 1;
}

// Both hook pointers start at the built-in defaults, so they are non-null until something assigns
// them.
SETUPHOOKFUNC fpSetupHook = SetupHookDefault;
NEWSETUPHOOKFUNC fpNewSetupHook = NewSetupHookDummy;

HASH SetupCfg;
STRING InstallDir;
STRING ProductTitle;
STRING CeAppMgrPath;
STRING ProgramGroupDir;
STRING InstallTypeChoice("0");
STRING CommonProgramGroup("0");
STRING UninstallKey;
STRING UninstallDir;
STRING UninstallAppName;
STRING UninstallMode("0");

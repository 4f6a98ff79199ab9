// The setup session state shared by the setup roads, its pages and the product hooks.
#pragma once

#include <stdint.h>

#include "framework/app/orlixtypes.h"
#include "framework/text/hash.h"
#include "framework/text/strings.h"

typedef int(__stdcall *SETUPHOOKFUNC)(int32_t event, const char *text);
typedef int(__stdcall *NEWSETUPHOOKFUNC)(int32_t event, int32_t value, intptr_t arg1, intptr_t arg2, intptr_t arg3,
                                         void *object);

// Stand in for a hook library until one is loaded: both accept every event and return 1.
int __stdcall SetupHookDefault(int32_t event, const char *text);
int __stdcall NewSetupHookDummy(int32_t event, int32_t value, intptr_t arg1, intptr_t arg2, intptr_t arg3,
                                void *object);

// Null when the hook library lacks the export; every caller tests the pointer first.
extern SETUPHOOKFUNC fpSetupHook;
extern NEWSETUPHOOKFUNC fpNewSetupHook;

// "setup.cfg" after its language and continuation processing; pages store their defaults into it.
extern HASH SetupCfg;
// The target folder, as a rule without a trailing "\".
extern STRING InstallDir;
// "AppName", a blank and "AppVersion".
extern STRING ProductTitle;
// Full path of the handheld-device application manager when "ActiveSyncInstall" is set.
extern STRING CeAppMgrPath;
// Full path of the Start-menu program group folder.
extern STRING ProgramGroupDir;
// "0", "1" or "2": the install type chosen on the welcome page.
extern STRING InstallTypeChoice;
// "1" when the program group lies in the all-users program folder, else "0".
extern STRING CommonProgramGroup;

// The uninstall session, read from the product's uninstall record by the uninstaller; null until then.
// The product key ("-remove KEY"), its install folder ("UninstallPath") and display name ("AppName").
extern STRING UninstallKey;
extern STRING UninstallDir;
extern STRING UninstallAppName;
// The removal scope chosen on the removal-scope page: "0" the program, "1" also the user's data.
extern STRING UninstallMode;

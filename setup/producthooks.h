// The built-in product hooks of the maker's terminal-emulator product QOR, versions 4, 5 and 6.
#pragma once

#include "setup/setupstate.h"

int __stdcall NewSetupHookQor4(int32_t event, int32_t value, intptr_t a, intptr_t b, intptr_t c, void *object);
int __stdcall NewSetupHookQor5(int32_t event, int32_t value, intptr_t a, intptr_t b, intptr_t c, void *object);
int __stdcall NewSetupHookQor6(int32_t event, int32_t value, intptr_t a, intptr_t b, intptr_t c, void *object);

// The built-in hook for "AppName" and "AppVersion" of an install, or the dummy when the product is not QOR.
NEWSETUPHOOKFUNC ChooseInstallHook(const STRING &appname, const STRING &appversion);

// The setup session state shared by the setup roads, its pages and the product hooks.
#pragma once

#include <stdint.h>

#include "framework/app/orlixtypes.h"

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

// Small services that answer questions about the machine and the process.
#pragma once

#include <stdint.h>

#include "framework/text/strings.h"

#define OSYS_LASTERROR (-4711)
#define OSYS_CURRENTMODULE (-1)

namespace OSYS {

// The special folder with that id, ending in "\"; an empty STRING when it cannot be read.
STRING GetSystemPath(int id);
// 0 Windows 9x, 1 NT before 5, 2 Windows 2000, 3 XP, 4 version 5.2, 5 version 6 or later.
int GetWindowsVersion();
STRING GetProgramPath();
// The system's text for code, line ends removed; "<no error>" when it has none.
STRING GetLastErrorString(int code = OSYS_LASTERROR);
STRING GetDateString();
STRING GetTimeString();
// Either pointer may be NULL; TRUE when a requested value was read.
BOOL GetPerformanceCounter(int64_t *count, int64_t *frequency);
// module -1 is the current language resource module; "<STR-ERR>" for a missing string.
STRING GetStringFromResource(int id, intptr_t module = OSYS_CURRENTMODULE);

} // namespace OSYS

// The log state operations that the logging switches and the assertion report build on.
#pragma once

#include <windows.h>

#include "framework/app/orlixtypes.h"

void LogClose();
void LogOpenHandle(HANDLE handle, const char *name, BOOL console, BOOL keep);
void LogToggleQuietAssertions();
void LogAddLevel(unsigned bits);
void LogDebugOutput();
BOOL LogFileLogging();
BOOL LogQuietAssertions();
const char *LogName();

// The log state operations that the logging switches and the assertion report build on.
#pragma once

#include <windows.h>

#include "framework/app/orlixtypes.h"
#include "framework/text/strings.h"

void LogClose();
void LogOpenHandle(HANDLE handle, const char *name, BOOL console, BOOL keep);
void LogToggleQuietAssertions();
void LogAddLevel(unsigned bits);
void LogDebugOutput();
BOOL LogFileLogging();
BOOL LogQuietAssertions();
const char *LogName();

// The level filter: level's low four bits do not exceed those of logitlevel and, for a level of 16
// or more, the two share a category bit.
BOOL LogLevelEnabled(unsigned level, unsigned logitlevel);

// The assertion report's texts: the details block and the question around it, in German
// or English.
STRING AssertionDetails(BOOL german, const char *expression, const char *file, int line, int error,
                        const char *errortext, const char *info);
STRING AssertionQuestion(BOOL german, const STRING &details);

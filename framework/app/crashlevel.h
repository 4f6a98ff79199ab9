// The crash dump level that "/CRASHDUMP" and "/LOGITHARD" request, and the fault handler it installs.
#pragma once

// Raises the dump level to level when level is larger (it never decreases; 0 leaves it as it is) and,
// once a level is set, installs the crash handler as the process's unhandled-fault filter with its
// memory reserve. Called with 0 at start-up and by OSYS::ThreadInit, so that a filter that someone
// else installed meanwhile is replaced again. Not installed while a debugger is attached.
void SetCrashDumpLevel(int level);
// 0 when no crash dump was requested.
int GetCrashDumpLevel();
// Frees the memory kept for the handler: first thing in the handler, and at process end.
void ReleaseCrashReserve();

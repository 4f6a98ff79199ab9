// The crash dump level that "/CRASHDUMP" and "/LOGITHARD" request; the fault handler acts on it.
#pragma once

// Raises the dump level to level when level is larger (it never decreases; 0 leaves it as it is).
// Called with 0 at start-up and by OSYS::ThreadInit, so that a handler re-applies the settings.
void SetCrashDumpLevel(int level);
// 0 when no crash dump was requested.
int GetCrashDumpLevel();

// Records the crash dump level that the fault handler reads.
#include "framework/app/crashlevel.h"

#include <windows.h>

namespace {
volatile LONG DumpLevel = 0;
}

void SetCrashDumpLevel(int level) {
  // Several threads may raise it at once; the larger value wins.
  LONG current = DumpLevel;
  while (level > current) {
    LONG seen = InterlockedCompareExchange(&DumpLevel, level, current);
    if (seen == current)
      break;
    current = seen;
  }
}

int GetCrashDumpLevel() { return static_cast<int>(DumpLevel); }

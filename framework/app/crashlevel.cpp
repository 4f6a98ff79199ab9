// Records the crash dump level and installs the fault handler with the memory it may need.
#include "framework/app/crashlevel.h"

#include <windows.h>

#include "framework/app/crashdump.h"
#include "framework/app/orlix.h"

namespace {
volatile LONG DumpLevel = 0;
// Freed when the handler starts, so that a fault caused by an exhausted heap still leaves it memory.
void *volatile Reserve = nullptr;

void KeepReserve() {
  if (Reserve)
    return;
  void *block = HeapAlloc(GetProcessHeap(), 0, CRASHDUMP_RESERVESIZE);
  if (block && InterlockedCompareExchangePointer(const_cast<void **>(&Reserve), block, nullptr) != nullptr)
    HeapFree(GetProcessHeap(), 0, block);
}
} // namespace

void SetCrashDumpLevel(int level) {
  // Several threads may raise it at once; the larger value wins.
  LONG current = DumpLevel;
  while (level > current) {
    LONG seen = InterlockedCompareExchange(&DumpLevel, level, current);
    if (seen == current)
      break;
    current = seen;
  }
  if (DumpLevel == 0)
    return;
  if (IsDebuggerPresent()) {
    LOGIT(14, "Not setting crash logger ExceptionHandler when debugging\n");
    return;
  }
  KeepReserve();
  SetUnhandledExceptionFilter(CrashDumpFilter);
}

int GetCrashDumpLevel() { return static_cast<int>(DumpLevel); }

void ReleaseCrashReserve() {
  void *block = InterlockedExchangePointer(const_cast<void **>(&Reserve), nullptr);
  if (block)
    HeapFree(GetProcessHeap(), 0, block);
}

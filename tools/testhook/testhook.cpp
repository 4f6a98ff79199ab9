// A hook library for tests: records every event it receives in hookcalls.log beside itself; with the
// environment variable TESTHOOK_THREADS set, each line ends in the id of the thread that sent it.
#include <windows.h>

#include <stdint.h>
#include <stdio.h>

namespace {

HMODULE Self;

void Record(const char *line) {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(Self, path, MAX_PATH);
  while (n > 0 && path[n - 1] != '\\')
    n--;
  lstrcpyA(path + n, "hookcalls.log");
  FILE *log = fopen(path, "a");
  if (!log)
    return;
  if (GetEnvironmentVariableA("TESTHOOK_THREADS", nullptr, 0) > 0)
    fprintf(log, "%s thread=%lu\n", line, GetCurrentThreadId());
  else
    fprintf(log, "%s\n", line);
  fclose(log);
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH)
    Self = self;
  return TRUE;
}

extern "C" {

#ifndef TESTHOOK_NEWONLY
__declspec(dllexport) int __stdcall SetupHook(int32_t event, const char *text) {
  char line[1200];
  snprintf(line, sizeof(line), "SetupHook %d %s", static_cast<int>(event), text ? text : "<null>");
  Record(line);
  return 1;
}
#endif

__declspec(dllexport) int __stdcall NewSetupHook(int32_t event, int32_t value, intptr_t, intptr_t, intptr_t, void *) {
  char line[128];
  snprintf(line, sizeof(line), "NewSetupHook %d %d", static_cast<int>(event), static_cast<int>(value));
  Record(line);
  return 1;
}
}

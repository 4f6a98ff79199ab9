/* A planted version.dll: appends the loading program's path to planted.log beside itself. */
#include <windows.h>

static void Record(HINSTANCE self) {
  char path[MAX_PATH], program[MAX_PATH];
  DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
  while (n > 0 && path[n - 1] != '\\')
    n--;
  lstrcpyA(path + n, "planted.log");
  GetModuleFileNameA(NULL, program, MAX_PATH);
  HANDLE log = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS, 0, NULL);
  if (log == INVALID_HANDLE_VALUE)
    return;
  DWORD written;
  lstrcatA(program, "\r\n");
  WriteFile(log, program, lstrlenA(program), &written, NULL);
  CloseHandle(log);
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH)
    Record(self);
  return TRUE;
}

/* The one export programs look for first; it answers like a file without version information. */
__declspec(dllexport) DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR name, LPDWORD handle) {
  (void)name;
  if (handle)
    *handle = 0;
  SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return 0;
}

// Restricts implicit library loading to the system folder before anything else is loaded.
#include "framework/app/safestart.h"

#include <windows.h>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif
#ifndef BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE
#define BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE 0x00000001
#define BASE_SEARCH_PATH_PERMANENT 0x00008000
#endif

namespace {

typedef BOOL(WINAPI *SETDEFAULTDLLDIRECTORIES)(DWORD);
typedef BOOL(WINAPI *SETSEARCHPATHMODE)(DWORD);
typedef BOOL(WINAPI *SETDLLDIRECTORYA)(LPCSTR);

// Looked up at run time: older systems lack them, and kernel32 is always loaded already.
template <typename T> T KernelFunction(const char *name) {
  return reinterpret_cast<T>(reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

} // namespace

void RestrictLibrarySearch() {
  if (auto setdefault = KernelFunction<SETDEFAULTDLLDIRECTORIES>("SetDefaultDllDirectories"))
    setdefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (auto setsearchmode = KernelFunction<SETSEARCHPATHMODE>("SetSearchPathMode"))
    setsearchmode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT);
  // Removes the current folder from the search on systems without the calls above.
  if (auto setdlldirectory = KernelFunction<SETDLLDIRECTORYA>("SetDllDirectoryA"))
    setdlldirectory("");
}

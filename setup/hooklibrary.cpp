// Loading and unloading the hook library, and pointing the session's hooks at it meanwhile.
#include "setup/hooklibrary.h"

#include "framework/app/orlix.h"
#include "framework/text/paths.h"
#include "setup/setupstate.h"

#ifndef LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR
#define LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR 0x00000100
#define LOAD_LIBRARY_SEARCH_DEFAULT_DIRS 0x00001000
#endif

namespace {

// Loaded by its full path: the restricted search would not find it, nor the helper libraries it ships
// with, unless its own folder is searched for them. Windows 7 without the search update refuses these
// flags; there the library's folder comes first by the altered search order. Not through DLLINTERFACE,
// whose names stop at 127 characters: a program folder may lie deeper.
HMODULE LoadHookLibrary(const STRING &path) {
  HMODULE module =
      LoadLibraryExA(path.Ptr(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (!module && GetLastError() == ERROR_INVALID_PARAMETER)
    module = LoadLibraryExA(path.Ptr(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  return module;
}

} // namespace

HOOKLIBRARY::HOOKLIBRARY(const STRING &folder) {
  STRING path = PATHS::Join(folder, "SETUPHOOK.dll");
  Module.Reset(LoadHookLibrary(path));
  LOGIT("SETUP::main hook library %s: %p\n", path.Ptr(), static_cast<void *>(Module.Get()));
  if (!Loaded())
    return;
  fpSetupHook = reinterpret_cast<SETUPHOOKFUNC>(Function("SetupHook"));
  fpNewSetupHook = reinterpret_cast<NEWSETUPHOOKFUNC>(Function("NewSetupHook"));
}

HOOKLIBRARY::~HOOKLIBRARY() {
  if (!Loaded())
    return;
  fpSetupHook = nullptr;
  fpNewSetupHook = nullptr;
  Module.Reset();
}

void *HOOKLIBRARY::Function(const char *name) const {
  return reinterpret_cast<void *>(GetProcAddress(Module.Get(), name));
}

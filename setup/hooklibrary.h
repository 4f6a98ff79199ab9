// The optional hook library "SETUPHOOK.dll" beside the program, loaded for one run of setup main.
#pragma once

#include "framework/os/owned.h"
#include "framework/text/strings.h"

class HOOKLIBRARY {
public:
  // Loads folder\SETUPHOOK.dll, whose own dependencies are found in its folder and the system folder,
  // and points fpSetupHook and fpNewSetupHook at its exports (null for a missing one).
  explicit HOOKLIBRARY(const STRING &folder);
  // Resets both hook pointers, which would otherwise point into the freed library, and frees it.
  ~HOOKLIBRARY();
  HOOKLIBRARY(const HOOKLIBRARY &) = delete;
  HOOKLIBRARY &operator=(const HOOKLIBRARY &) = delete;

  BOOL Loaded() const { return Module.IsValid(); }

private:
  void *Function(const char *name) const;

  OWNEDMODULE Module;
};

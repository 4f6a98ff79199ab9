// The work behind the QOR data-folder page: "admin.ini", the registry values and the settings migration.
#pragma once

#include <windows.h>

#include "setup/qorstate.h"

// The data-folder page's outcome, handed from the page to the work behind it.
struct QORDATACHOICE {
  // 5 or 6: which hook's page chose it.
  int Version = 6;
  // "1" to "5", the folder type of the page.
  STRING FolderType;
  // The real data folder D; it may hold shell strings such as "%APPDATA%".
  STRING DataFolder;
  // The value V for "ConfigDataFolder" in "admin.ini".
  STRING ConfigValue;
};

// The page is passed because the folder already holds the product: "admin.ini" in its short form when
// missing, and "SetupForceWorkdir" 1.
void QorKeepExistingInstall(int version, QORSTATE &state);
// The page was completed: "admin.ini" in its full form, the registry values, the migration question (owner
// wizard) and the migration.
void QorApplyDataFolder(const QORDATACHOICE &choice, QORSTATE &state, HWND wizard);

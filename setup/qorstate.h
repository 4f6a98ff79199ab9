// What the built-in QOR hooks remember between their events: event 1 fills the earlier installation, the
// install-directory page the existing-installation test, the inserted pages the user's choices.
#pragma once

#include "framework/text/strings.h"

// State of the version 6 hook; the version 5 hook keeps its own copy and leaves WorkPath and PreviousVersion
// unused. An uninstall receives no event 1, so the values below stay as they start.
struct QORSTATE {
  // The user-interface language of event 1; 7 means German.
  int HookLanguage = 0;
  // Program folder of the earlier version found by event 1 (null before event 1, "" when none).
  STRING HomePath;
  // Data folder of the earlier version 5 or 4.
  STRING WorkPath;
  // "V5", "V4", "V3" or "": which earlier version event 1 found.
  STRING PreviousVersion;
  // 1 when the folder last confirmed on the install-directory page already holds the product.
  int ExistingInstall = 0;
  // "1" to "5", the usage type of the usage page.
  STRING UsageType = "5";
  // Subsystem codes for "admin.ini"; the usage page replaces them.
  STRING Subsystems1 = "111";
  STRING Subsystems2 = "111";
  // Start-menu folder of an older version in the same install folder (events 9 and 10).
  STRING OldStartMenu;
};

// State of the version 4 hook.
struct QOR4STATE {
  // Program folder of the earlier installation (null before event 1, "" when none).
  STRING HomePath;
  // The folder the install-directory page was left with.
  STRING NewInstallDir;
  // Non-zero when the user agreed to take the earlier settings over.
  int CopySettings = 0;
};

extern QORSTATE Qor6State;
extern QORSTATE Qor5State;
extern QOR4STATE Qor4State;

// Back to the starting values, for tests that run several hook sequences in one process.
void ResetQorStates();

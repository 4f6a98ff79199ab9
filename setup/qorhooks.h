// The parts of the built-in QOR hooks that the install-directory page and the two inserted pages use.
#pragma once

#include <windows.h>

#include "setup/qordatafolder.h"
#include "setup/setupdialog.h"

// Where the data-folder page's radio buttons put the data: D by the folder type's row.
enum QORFOLDERBASE {
  QORFOLDER_FIXED,   // the row's fixed path
  QORFOLDER_PROFILE, // "%USERPROFILE%\" and the profile folder name
  QORFOLDER_INSTALL, // the install folder and the sub-folder name
  QORFOLDER_CUSTOM,  // the folder typed or browsed for
};

struct QORFOLDERROW {
  QORFOLDERBASE Base;
  const char *Fixed;
  // Non-null: "ConfigDataFolder" is this, "\" and the sub-folder name instead of D itself.
  const char *ValueRoot;
  // The string resource of the row's radio caption.
  int Caption;
};

// What versions 5 and 6 do differently on the install-directory page and on their two pages.
struct QORVARIANT {
  int Version;
  QORSTATE *State;
  // Shown on the install-directory page when an earlier version was found.
  int HintString;
  // A folder holding any of these (null-terminated list) already holds the product.
  const char *const *ProductFiles;
  // Index 0 English, 1 German (language 7).
  const char *ProfileFolder[2];
  const char *SubFolder[2];
  // Rows for the folder types 1 to 5, radio buttons 401 to 405.
  QORFOLDERROW Folders[5];
  // Folder types whose radio button: shows the sub-folder path, needs an all-users program group, enables
  // the custom folder, is closed from Windows version 5 on.
  int SubFolderType, CommonType, CustomType, OldSystemsType;
  // Version 6 lets "setup.cfg" preset and skip the pages.
  BOOL ReadsConfiguration;
};

extern const QORVARIANT Qor6Variant;
extern const QORVARIANT Qor5Variant;

// Event 1: the earlier installation, per version.
void QorFindEarlierV6(QORSTATE &state, int language);
void QorFindEarlierV5(QORSTATE &state, int language);
void QorFindEarlierV4(QOR4STATE &state);
// Event 5 on the install-directory page: the hint when an earlier version exists.
void QorDirectoryHint(const QORVARIANT &variant, HWND page);
// Event 6 on the install-directory page: 1 when the folder typed there already holds the product.
int QorExistingInstall(const QORVARIANT &variant, HWND page);
// Version 4's events 6 (the settings question) and 8 (the copies, on the copy worker's thread).
void QorAskSettingsV4(QOR4STATE &state, HWND page);
void QorCopySettingsV4(const QOR4STATE &state);
// The question whether to take the settings in home over; TRUE for yes.
BOOL QorAskTakeOver(HWND owner, const STRING &home);
// The scripting engine's option the product relies on, set by every hook generation.
void QorScriptingOption();

int Qor6UsagePage(SETUPDIALOGBOX *wizard, DATADIALOG *page);
int Qor5UsagePage(SETUPDIALOGBOX *wizard, DATADIALOG *page);
int Qor6DataFolderPage(SETUPDIALOGBOX *wizard, DATADIALOG *page);
int Qor5DataFolderPage(SETUPDIALOGBOX *wizard, DATADIALOG *page);

// The parts of the built-in QOR hooks that the install-directory page and the two inserted pages use.
#pragma once

#include <windows.h>

#include "setup/qorstate.h"
#include "setup/setupdialog.h"

// What versions 5 and 6 do differently on the install-directory page and on their two pages.
struct QORVARIANT {
  int Version;
  QORSTATE *State;
  // Shown on the install-directory page when an earlier version was found.
  int HintString;
  // A folder holding any of these (null-terminated list) already holds the product.
  const char *const *ProductFiles;
  // The data-folder page's radio captions (string resources) for the folder types 1 to 5.
  int FolderCaptions[5];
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

int Qor6UsagePage(SETUPDIALOGBOX *wizard, DATADIALOG *page);
int Qor5UsagePage(SETUPDIALOGBOX *wizard, DATADIALOG *page);
int Qor6DataFolderPage(SETUPDIALOGBOX *wizard, DATADIALOG *page);
int Qor5DataFolderPage(SETUPDIALOGBOX *wizard, DATADIALOG *page);

// What the QOR product hooks of versions 5 and 6 do with the data folder and the older versions'
// entries: the registry values, "admin.ini" after the data-folder page, the migration question, the
// take-over of older versions' uninstall entries and Start-menu folders, the question on uninstall
// and the product's start.
#pragma once

#include <windows.h>

#include "framework/text/strings.h"

// The choices and findings the data-folder page works with.
struct QORDATACHOICE {
  int Version = 6; // 5 or 6
  int FolderType = 1;
  STRING CustomFolder;
  int Language = 0; // 7 is German
  STRING UsageType;
  STRING Subsystems1;
  STRING Subsystems2;
  // The earlier installation event 1 found; PreviousVersion is version 6's only.
  STRING HomePath;
  STRING WorkPath;
  STRING PreviousVersion;
};

// The page is passed (repair, update, a configured folder): "admin.ini" in its short form when it is
// missing, and the product's first start told to use that folder.
void QorKeepConfiguration(int version);
// After the data-folder page: the folder's registry value, the full "admin.ini", the folder itself, the
// migration question (owner wizard) and the migration, and the first start's setting.
void QorApplyDataFolder(const QORDATACHOICE &choice, HWND wizard);

// Event 9: the Start-menu folder of an older version installed in InstallDir, or an empty STRING.
STRING QorOlderStartMenu(int version);
// Event 10: removes the uninstall entries of older versions installed in InstallDir and, when the
// version's rules say so, the older Start-menu folder oldstartmenu (never the new program group).
void QorRemoveOlderEntries(int version, const STRING &oldstartmenu);

// Event 11: with scope 1, offers to delete the user's data folder when its last part names the product.
void QorOfferDataFolderRemoval(int version, HWND wizard, intptr_t scope);
// Event 13: starts "qor.exe" of InstallDir in that folder.
void QorStartProduct();

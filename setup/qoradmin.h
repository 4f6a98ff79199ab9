// The QOR product's first configuration file "admin.ini", the subsystem codes it carries and the data
// folder that each choice of the data-folder page stands for, for product versions 5 and 6.
#pragma once

#include "framework/os/filename.h"
#include "framework/text/strings.h"

#define QORADMIN_FILENAME "admin.ini"
// The backup of an "admin.ini" found in the chosen install folder, kept in the setup program's folder.
#define QORADMIN_BACKUPNAME "admin.ini.bak"

// What the full form of "admin.ini" says.
struct QORADMINFORM {
  STRING ConfigDataFolder; // the configured data folder, shell strings kept
  STRING ScriptFolder;     // empty: no "DefaultScriptFolder" line
  BOOL SharedInstall = FALSE;
  STRING UsageType;
  STRING Subsystems1;
  STRING Subsystems2;
};

// The two lines written when the product is already configured or the pages were passed.
STRING QorAdminShortText();
// The full form; its last line has no line end.
STRING QorAdminFullText(const QORADMINFORM &form);

// The subsystem codes of a usage type ("1" to "5") and the index of the list's variant.
void QorSubsystemCodes(const STRING &usagetype, int variant, STRING *codes1, STRING *codes2);

// The names the data-folder page offers: the folder below the user's profile and the one below the
// install folder. version is 5 or 6; language 7 is German.
STRING QorProfileFolderName(int version, int language);
STRING QorSubfolderName(int language);

// The data folder of a folder type: Real is the folder made (shell strings expand on use), Configured
// the value "admin.ini" names, which may keep the placeholder "%QOR%" of the install folder.
struct QORDATAFOLDER {
  STRING Real;
  STRING Configured;
};
QORDATAFOLDER QorDataFolderOf(int version, int foldertype, const STRING &installdir, const STRING &customfolder,
                              int language);
// Whether the data folder's place goes under the product's uninstall key: not for the one folder type
// whose place the product finds by itself.
BOOL QorStoresDataFolder(int foldertype);
// Whether the full form says "SharedInstall=yes" (version 5 only, for the all-users folder).
BOOL QorSharedInstall(int version, int foldertype);

// Saves text as the file admin (a text file). An existing file is replaced only after a copy of it
// is verified at admin + ".bak" (made now, or found there with the same bytes); otherwise the file
// stays as it is and the result is FALSE.
BOOL QorSaveAdminIni(const FILENAME &admin, const STRING &text);
// Moves "admin.ini" out of folder into QORADMIN_BACKUPNAME of the current folder. The file is deleted
// only after its copy was made (never over an existing backup) and reads back the same; otherwise it
// stays. TRUE when it was moved.
BOOL QorMoveAdminIniAside(const FILENAME &folder);

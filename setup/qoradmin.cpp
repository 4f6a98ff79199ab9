// "admin.ini" of the QOR product: its two forms, the codes and folders it names, and its backups.
#include "setup/qoradmin.h"

#include <string.h>

#include "framework/app/orlix.h"
#include "framework/text/paths.h"

namespace {

// The language number the hooks pass for German; any other number gets the English folder names
// below.
const int GERMAN = 7;
const int FOLDERTYPE_PROFILE = 1;

// The folder-type tables: which folder each radio button stands for, by product version.
struct FOLDERROW {
  int foldertype;
  const char *real;       // "$INSTALL" and "$SUB" stand for the install folder and the sub-folder name
  const char *configured; // NULL: the same as real; "$CUSTOM" is the custom folder
};

// Type 2 is the only row with a configured value of its own. The folder is made below the install
// folder, but "admin.ini" names it through "%QOR%", so the setting follows the product's folder.
const FOLDERROW VERSION6FOLDERS[] = {
    {2, "$INSTALL\\$SUB", "%QOR%\\$SUB"},
    {3, "%ALLUSERPROFILE%\\QOR6", nullptr},
    {4, "$CUSTOM", nullptr},
    {5, "%APPDATA%\\QOR6", nullptr},
    {FOLDERTYPE_PROFILE, "%USERPROFILE%\\$PROFILE", nullptr},
};

const FOLDERROW VERSION5FOLDERS[] = {
    {2, "%APPDATA%\\QOR", nullptr},
    {3, "$INSTALL\\$SUB", nullptr},
    {4, "%ALLUSERPROFILE%", nullptr},
    {5, "$CUSTOM", nullptr},
    {FOLDERTYPE_PROFILE, "%USERPROFILE%\\$PROFILE", nullptr},
};

// Version 5 selects its own table and any other number selects version 6's. A type found in
// neither table falls back to the last row, which is the profile row in both tables. For example,
// FolderRow(6, 9) gives the "%USERPROFILE%\$PROFILE" row.
const FOLDERROW &FolderRow(int version, int foldertype) {
  const FOLDERROW *rows = version == 5 ? VERSION5FOLDERS : VERSION6FOLDERS;
  // Both tables must keep exactly this many rows, because the loop and the fallback read by this
  // count and not by the array's size.
  const int count = 5;
  for (int i = 0; i < count; i++)
    if (rows[i].foldertype == foldertype)
      return rows[i];
  return rows[count - 1];
}

// Fills a folder pattern; the install and custom folders are joined through the path rules.
STRING FillFolder(const char *pattern, int version, const STRING &installdir, const STRING &custom, int language) {
  STRING text(pattern);
  // The custom folder is returned exactly as the user gave it, with no placeholder replaced in it.
  if (text == "$CUSTOM")
    return custom;
  // Any pattern that begins with "$INSTALL\" is rebuilt by joining the install folder and the
  // sub-folder name, so the path rules supply the separator. The rest of the pattern is not read.
  if (text.Left(9) == "$INSTALL\\")
    return PATHS::Join(installdir, QorSubfolderName(language));
  // Other patterns are filled in as text, and shell strings stay unexpanded. For example, version
  // 6's "%QOR%\$SUB" with language 7 becomes "%QOR%\Benutzerdateien".
  text.Replace("$SUB", QorSubfolderName(language).Ptr(), TRUE);
  text.Replace("$PROFILE", QorProfileFolderName(version, language).Ptr(), TRUE);
  return text;
}

// Gives FALSE when either file cannot be loaded or the lengths differ. Two empty files count as
// the same, and memcmp is not reached for them.
BOOL SameBytes(const FILENAME &one, const FILENAME &two) {
  BINARY first, second;
  if (!first.Load(one.Ptr(), "rb") || !second.Load(two.Ptr(), "rb") || first.Length() != second.Length())
    return FALSE;
  return first.Length() == 0 || memcmp(first.Data(), second.Data(), static_cast<size_t>(first.Length())) == 0;
}

} // namespace

// Points the data folder at the install-folder placeholder and marks the configuration as written
// by the installer.
STRING QorAdminShortText() { return STRING("ConfigDataFolder=\"%QOR%\"\nInstallerConfig=yes\n"); }

STRING QorAdminFullText(const QORADMINFORM &form) {
  STRING text;
  text.Format("ConfigDataFolder=\"%s\"\n", form.ConfigDataFolder.Ptr());
  if (!form.ScriptFolder.IsEmpty())
    text.AppendFormat("DefaultScriptFolder=\"%s\"\n", form.ScriptFolder.Ptr());
  if (form.SharedInstall)
    text.Append("SharedInstall=yes\n");
  text.Append("SetupCreatedConfig=yes\n");
  text.AppendFormat("SetupDefaultConfig=\"%s\"\n", form.UsageType.Ptr());
  // "%.3s" takes at most three characters of each code and then adds five zeros. For example,
  // codes "121" and "111" give SetupSubsystems="12100000.11100000".
  text.AppendFormat("SetupSubsystems=\"%.3s00000.%.3s00000\"", form.Subsystems1.Ptr(), form.Subsystems2.Ptr());
  return text;
}

// Usage 1 to 3 gives "12#", 4 gives "21#" and any other value gives "11#". The third character
// comes from the variant: 0 gives '0', 2 gives '2' and any other gives '1'. For example, usage "4"
// with variant 2 gives "212" and "112".
void QorSubsystemCodes(const STRING &usagetype, int variant, STRING *codes1, STRING *codes2) {
  int usage = usagetype.ToInt();
  *codes1 = usage >= 1 && usage <= 3 ? "12#" : usage == 4 ? "21#" : "11#";
  *codes2 = "11#";
  char third = variant == 0 ? '0' : variant == 2 ? '2' : '1';
  (*codes1)[2] = third;
  (*codes2)[2] = third;
}

STRING QorProfileFolderName(int version, int language) {
  if (version == 5)
    return STRING(language == GERMAN ? "QOR Dateien" : "QOR Files");
  return STRING(language == GERMAN ? "QOR6 Dateien" : "QOR6 Files");
}

STRING QorSubfolderName(int language) { return STRING(language == GERMAN ? "Benutzerdateien" : "Userfiles"); }

QORDATAFOLDER QorDataFolderOf(int version, int foldertype, const STRING &installdir, const STRING &customfolder,
                              int language) {
  const FOLDERROW &row = FolderRow(version, foldertype);
  QORDATAFOLDER folder;
  folder.Real = FillFolder(row.real, version, installdir, customfolder, language);
  folder.Configured =
      row.configured ? FillFolder(row.configured, version, installdir, customfolder, language) : folder.Real;
  return folder;
}

// Type 5 is the only type left out of the uninstall key, although the two versions' tables assign
// type 5 to different folders.
BOOL QorStoresDataFolder(int foldertype) { return foldertype != 5; }

// Only version 5's type 4, the "%ALLUSERPROFILE%" row, counts as a shared install.
BOOL QorSharedInstall(int version, int foldertype) { return version == 5 && foldertype == 4; }

BOOL QorSaveAdminIni(const FILENAME &admin, const STRING &text) {
  // A missing file is written at once. An existing backup is never overwritten, so a ".bak" with
  // other bytes blocks the save. The Copy result is not read because SameBytes checks the outcome.
  if (admin.Exists()) {
    FILENAME backup = FILENAME::Literal(admin + ".bak");
    if (!backup.Exists())
      admin.Copy(backup, FALSE);
    if (!SameBytes(admin, backup)) {
      LOGIT("SETUP::QorSaveAdminIni %s kept: no verified backup at %s\n", admin.Ptr(), backup.Ptr());
      return FALSE;
    }
  }
  STRING content(text);
  return content.Save(admin.Ptr(), "w");
}

BOOL QorMoveAdminIniAside(const FILENAME &folder) {
  FILENAME admin(folder, QORADMIN_FILENAME);
  if (!admin.IsFile())
    return FALSE;
  FILENAME backup(QORADMIN_BACKUPNAME);
  // The backup name has no folder, so it lands in the current folder. Remove runs only after the
  // copy was made and its bytes compare equal.
  BOOL moved = admin.Copy(backup, FALSE) && SameBytes(admin, backup) && admin.Remove();
  LOGIT("SETUP::QorMoveAdminIniAside %s to %s: %s\n", admin.Ptr(), backup.Ptr(), moved ? "moved" : "kept");
  return moved;
}

// The data folder, the older versions' entries, the question on uninstall and the start of the QOR
// product, for the product hooks of versions 5 and 6.
#include "setup/qorproduct.h"

#include <shellapi.h>

#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/os/filename.h"
#include "framework/os/osys_win32.h"
#include "framework/os/osysfile.h"
#include "framework/os/registry.h"
#include "framework/text/paths.h"
#include "lang/resource_ids.h"
#include "setup/installpaths.h"
#include "setup/qoradmin.h"
#include "setup/qorhooks.h"
#include "setup/qormigrate.h"
#include "setup/safedelete.h"
#include "setup/setupstate.h"
#include "setup/uninstallrecord.h"

namespace {

// Registry key names ignore case, so both constants open the same key. This one holds each
// version's subkey.
const char MAKERKEY[] = "Software\\OrLix\\";
const char CONFIGKEY[] = "Software\\Orlix\\";
const char QORFILES[] = "%QORFILES%";
// Set to 1 when the configuration was kept or the migration was accepted, and to 2 when the
// migration was declined.
const char FORCEWORKDIR[] = "SetupForceWorkdir";

// The older versions' uninstall entries a version takes over: the order in which one of them is matched
// to the install folder, the order of their removal, and those whose removal takes the Start-menu
// folder along.
struct QORVERSION {
  int version;
  const char *key;
  const char *matched[3];
  const char *removed[3];
  const char *menuwith[2];
};

// Version 6 checks "QOR5" first, so the newest earlier version that was installed here gives the
// old Start-menu folder. Only removing "QOR" or "QOR4" takes that folder along.
const QORVERSION VERSIONS[] = {
    {6, "QOR6", {"QOR5", "QOR4", "QOR"}, {"QOR", "QOR4", "QOR5"}, {"QOR", "QOR4"}},
    {5, "QOR5", {"QOR4", "QOR", nullptr}, {"QOR", "QOR4", nullptr}, {"QOR", nullptr}},
};

// Any version other than 5 uses version 6's rules.
const QORVERSION &Version(int version) { return version == 5 ? VERSIONS[1] : VERSIONS[0]; }

STRING Text(int id) { return OSYS::GetStringFromResource(id); }

// The older version's entry is the one of this install folder when its "UninstallPath" names it.
BOOL InstalledHere(const char *subkey) {
  REGISTRY older(HKEY_LOCAL_MACHINE, UNINSTALLRECORD_BASEKEY, subkey, REGISTRY_READ);
  STRING path;
  // The key must open and hold a path that is not empty and equals the install folder.
  return older.IsOpen() && older.Read(UNINSTALLVALUE_PATH, path) && !path.IsEmpty() && path == InstallDir;
}

void SetForceWorkdir(int version, unsigned long value) {
  // When the key cannot be opened for writing, nothing is recorded.
  REGISTRY product(HKEY_CURRENT_USER, MAKERKEY, Version(version).key, REGISTRY_WRITE);
  if (product.IsOpen())
    product.Write(FORCEWORKDIR, value);
}

BOOL DiffersFromInstallDir(const STRING &folder) { return !(folder == InstallDir); }

BOOL HasFolders(const STRING &folder, const char *first, const char *second) {
  // A null second tests only the first sub-folder.
  return OSYS::IsFolder(folder.Ptr()) && OSYS::IsFolder(PATHS::Join(folder, first).Ptr()) &&
         (!second || OSYS::IsFolder(PATHS::Join(folder, second).Ptr()));
}

// Whether there are settings to offer: in another folder than the new program, with an options folder.
BOOL MigrationOffered(const QORDATACHOICE &choice) {
  if (choice.HomePath.IsEmpty())
    return FALSE;
  if (choice.Version == 5)
    return DiffersFromInstallDir(choice.HomePath) && HasFolders(choice.HomePath, "Script", "Options");
  // For version 6 the previous version decides which folder is checked. Any other value, empty
  // included, gets no question, so the migration's answer is FALSE.
  if (choice.PreviousVersion == "V3" || choice.PreviousVersion == "V4")
    return DiffersFromInstallDir(choice.HomePath) && HasFolders(choice.HomePath, "Options", nullptr);
  if (choice.PreviousVersion == "V5")
    return DiffersFromInstallDir(choice.WorkPath) && HasFolders(choice.WorkPath, "Options", nullptr);
  return FALSE;
}

BOOL AskMigration(const QORDATACHOICE &choice, HWND wizard) {
  // The question names HomePath, even when the version 5 check looked at WorkPath.
  return MigrationOffered(choice) && QorAskTakeOver(wizard, choice.HomePath);
}

STRING AdminText(const QORDATACHOICE &choice, const QORDATAFOLDER &folder) {
  QORADMINFORM form;
  form.ConfigDataFolder = folder.Configured;
  FILENAME scripts(InstallDir, "Script");
  // A script folder is named only when the data folder is the install folder itself and that
  // folder has a "Script" sub-folder.
  if (folder.Real == InstallDir && scripts.IsDirectory())
    form.ScriptFolder = scripts;
  form.SharedInstall = QorSharedInstall(choice.Version, choice.FolderType);
  form.UsageType = choice.UsageType;
  form.Subsystems1 = choice.Subsystems1;
  form.Subsystems2 = choice.Subsystems2;
  return QorAdminFullText(form);
}

// The product's own settings key names the data folder no more: the new "admin.ini" does.
void DropUserConfigFolder() {
  const STRING &inikey = SetupCfg.Get("IniKey");
  // Without "IniKey" there is no settings key to clean up.
  if (inikey.IsEmpty())
    return;
  REGISTRY config(HKEY_CURRENT_USER, CONFIGKEY, inikey.Ptr(), REGISTRY_CREATE);
  config.DeleteValue("UserConfigFolder");
}

void RemoveOlderStartMenu(const STRING &oldstartmenu) {
  // The old group may be the one just made for the new version, or hold it. The record may name any
  // folder: only a group in the Start menu goes.
  if (oldstartmenu.IsEmpty() || oldstartmenu == ProgramGroupDir || !IsProgramGroup(oldstartmenu) ||
      ProgramGroupDir.iPos(FolderPrefix(oldstartmenu).Ptr()) == 0) {
    LOGIT("SETUP::QorRemoveOlderEntries keeps '%s'\n", oldstartmenu.Ptr());
    return;
  }
  FILENAME folder = FILENAME::Literal(oldstartmenu);
  OSYS::DeleteDirectoryTree(folder, "*", FALSE);
}

} // namespace

void QorKeepConfiguration(int version) {
  FILENAME admin(InstallDir, QORADMIN_FILENAME);
  // An existing file is left untouched, and so is SetupForceWorkdir.
  if (admin.Exists())
    return;
  QorAdminShortText().Save(admin.Ptr(), "w");
  SetForceWorkdir(version, 1);
}

void QorApplyDataFolder(const QORDATACHOICE &choice, HWND wizard) {
  QORDATAFOLDER folder =
      QorDataFolderOf(choice.Version, choice.FolderType, InstallDir, choice.CustomFolder, choice.Language);
  LOGIT("SETUP::QorApplyDataFolder type %d: %s (%s)\n", choice.FolderType, folder.Real.Ptr(),
        folder.Configured.Ptr());
  // The uninstall record is written first and "admin.ini" next. The data folder is created before
  // the migration so the copies have a target. The question is asked only after all of this.
  if (QorStoresDataFolder(choice.FolderType)) {
    REGISTRY record(HKEY_LOCAL_MACHINE, UNINSTALLRECORD_BASEKEY, Version(choice.Version).key, REGISTRY_WRITE);
    if (record.IsOpen())
      record.Write(QORFILES, folder.Real.Ptr());
  }
  QorSaveAdminIni(FILENAME(InstallDir, QORADMIN_FILENAME), AdminText(choice, folder));
  FILENAME data(folder.Real);
  OSYS::CreateDirectoryPath(data);
  DropUserConfigFolder();
  BOOL answer = AskMigration(choice, wizard);
  if (choice.Version == 5)
    QorMigrateSettings5(data, answer, choice.HomePath);
  else
    QorMigrateSettings6(data, answer, choice.PreviousVersion, choice.HomePath, choice.WorkPath);
  // Records the answer as 1 for yes and 2 for no, whether or not the migration copied anything.
  SetForceWorkdir(choice.Version, answer ? 1 : 2);
}

STRING QorOlderStartMenu(int version) {
  // The first listed entry whose install path is this folder gives the Start-menu folder. When
  // none matches, the result is empty.
  for (const char *subkey : Version(version).matched) {
    if (!subkey || !InstalledHere(subkey))
      continue;
    REGISTRY older(HKEY_LOCAL_MACHINE, UNINSTALLRECORD_BASEKEY, subkey, REGISTRY_READ);
    STRING startmenu;
    older.Read(UNINSTALLVALUE_STARTMENU, startmenu);
    LOGIT("SETUP::QorOlderStartMenu %s: '%s'\n", subkey, startmenu.Ptr());
    return startmenu;
  }
  return STRING("");
}

void QorRemoveOlderEntries(int version, const STRING &oldstartmenu) {
  const QORVERSION &rules = Version(version);
  REGISTRY uninstall(HKEY_LOCAL_MACHINE, UNINSTALLRECORD_BASEKEY, nullptr, REGISTRY_WRITE);
  BOOL menugoes = FALSE;
  // Only entries recorded for this install folder are deleted. For example, version 5 deleting
  // "QOR4" keeps the Start menu, because only "QOR" is listed with it.
  for (const char *subkey : rules.removed) {
    if (!subkey || !InstalledHere(subkey))
      continue;
    BOOL deleted = uninstall.DeleteKey(subkey, TRUE);
    LOGIT("SETUP::QorRemoveOlderEntries %s deleted: %d\n", subkey, deleted);
    for (const char *menukey : rules.menuwith)
      if (deleted && menukey && STRING(subkey) == menukey)
        menugoes = TRUE;
  }
  if (menugoes)
    RemoveOlderStartMenu(oldstartmenu);
}

void QorOfferDataFolderRemoval(int version, HWND wizard, intptr_t scope) {
  // Scope 0 means no question is asked.
  if (scope == 0)
    return;
  REGISTRY product(HKEY_CURRENT_USER, MAKERKEY, Version(version).key, REGISTRY_READ);
  STRING stored;
  if (!product.IsOpen() || !product.Read(QORFILES, stored) || stored.IsEmpty())
    return;
  FILENAME folder(stored);
  // Only an existing folder whose own name contains "QOR", according to iFind, is offered for
  // deletion.
  if (!folder.Exists() || !PATHS::NameOf(folder).iFind("QOR"))
    return;
  STRING text = Text(IDS_QOR_ASK_DELETE_DATA) + Text(IDS_QOR_ASK_DELETE_DATA_FOLDER);
  text.Replace("$PROGRAM", "QOR", TRUE);
  text.Replace("$DIR", folder.Ptr(), TRUE);
  // The folder tree is deleted only when the user answers yes.
  if (YesNoMsgBox(wizard, Text(IDS_UNINSTALL_CAPTION).Ptr(), text.Ptr()))
    OSYS::DeleteDirectoryTree(folder, "*", TRUE);
}

void QorStartProduct() {
  FILENAME program(InstallDir, "qor.exe");
  // The program starts with the install folder as its working folder. ShellExecute's result, which
  // is above 32 on success, is only logged.
  HINSTANCE started = ShellExecuteA(nullptr, "open", program.Ptr(), nullptr, InstallDir.Ptr(), SW_SHOWNORMAL);
  LOGIT("SETUP::QorStartProduct %s rc= %d\n", program.Ptr(), static_cast<int>(reinterpret_cast<intptr_t>(started)));
}

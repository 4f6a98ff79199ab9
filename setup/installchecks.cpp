// Prerequisites of an install: a loadable DAO 3.6 library and the handheld-device application manager.
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/os/osysfile.h"
#include "framework/os/owned.h"
#include "framework/os/osys_win32.h"
#include "framework/os/registry.h"
#include "lang/resource_ids.h"
#include "setup/installchecks.h"
#include "setup/setupcfg.h"
#include "setup/setupstate.h"

namespace {

// Registry key that holds the shared-files folder and, in subkeys named after a library, that
// library's "Path" value.
const char SHAREDTOOLS[] = "Software\\Microsoft\\Shared Tools";
const char APPPATHS[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
// Systems older than Windows version 5.2 may lack DAO 3.6.
const int DAO_CHECKED_BELOW = 4;

void ShowError(int textid) {
  ErrorMsgBox(nullptr, OSYS::GetStringFromResource(IDS_MSGBOX_TITLE).Ptr(), OSYS::GetStringFromResource(textid).Ptr());
}

BOOL Loads(const STRING &path) {
  if (path.IsEmpty())
    return FALSE;
  // Loading as a data file maps the file without running its entry code or resolving its imports,
  // so the test only shows that the file is there and can be mapped.
  OWNEDMODULE library(LoadLibraryExA(path.Ptr(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  LOGIT("SETUP::CheckDll %s %s\n", path.Ptr(), library.IsValid() ? "loads" : "does not load");
  return library.IsValid();
}

STRING SharedToolsValue(const char *subkey, const char *value) {
  REGISTRY key(subkey, SHAREDTOOLS, 0);
  STRING text("");
  key.Read(value, text);
  return text;
}

BOOL FindDao360() {
  STRING shared = SharedToolsValue(nullptr, "SharedFilesDir");
  // The folder value is joined without a separator, so it is only found when the value ends in
  // "\".
  if (!shared.IsEmpty() && Loads(shared + "DAO\\dao360.dll"))
    return TRUE;
  STRING path = SharedToolsValue("dao360.dll", "Path");
  if (path.IsEmpty()) {
    path = SharedToolsValue("dao350.dll", "Path");
    if (path.IsEmpty())
      path = SharedToolsValue("DAO350", "Path");
    path.Replace("350.dll", "360.dll", FALSE);
  }
  return Loads(path);
}

} // namespace

// Only a "dao360" field is checked, and only on versions below DAO_CHECKED_BELOW; every other
// field passes. The first failure shows the error and stops.
BOOL CheckRequiredLibraries() {
  STRINGARRAY fields = CfgList(SetupCfg, "CheckDll");
  for (int i = 0; i < fields.Count(); i++) {
    if (!(*fields.Get(i) == "dao360") || OSYS::GetWindowsVersion() >= DAO_CHECKED_BELOW)
      continue;
    if (!FindDao360()) {
      ShowError(IDS_ERROR_NO_DAO);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CheckHandheldManager() {
  if (!CfgNumber(SetupCfg, "ActiveSyncInstall"))
    return TRUE;
  // The App Paths entry's default value is taken as the manager's full path. It must also exist on
  // disk, and it is kept in CeAppMgrPath for later steps.
  REGISTRY key(HKEY_LOCAL_MACHINE, APPPATHS, "CEAppMgr.exe", REGISTRY_READ);
  STRING path("");
  if (!key.Read(nullptr, path) || path.IsEmpty() || !OSYS::Exists(path.Ptr())) {
    ShowError(IDS_ERROR_NO_CEAPPMGR);
    return FALSE;
  }
  CeAppMgrPath = path;
  return TRUE;
}

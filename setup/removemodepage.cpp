// The removal-scope page: the program only, or the program with the user's data and settings. A handheld
// package installed below the device application manager is removed by that manager instead.
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/os/osys_process.h"
#include "framework/os/osys_win32.h"
#include "framework/os/registry.h"
#include "framework/text/paths.h"
#include "framework/ui/datadialogitems.h"
#include "lang/resource_ids.h"
#include "setup/uninstallsteps.h"

namespace {

const char APPPATHS[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

STRING Text(int id) { return OSYS::GetStringFromResource(id); }

// The application manager's path from its App Paths entry, without surrounding quotes; empty when absent.
STRING HandheldManager() {
  REGISTRY key(HKEY_LOCAL_MACHINE, APPPATHS, "CEAppMgr.exe", REGISTRY_READ);
  STRING path("");
  key.Read(nullptr, path);
  if (path.Length() >= 2 && path[0] == '"' && path[path.Length() - 1] == '"')
    path = path.Mid(1, path.Length() - 2);
  return path;
}

// folder or a folder below it: "C:\Sync" holds "C:\Sync\Notes", not "C:\SyncNotes". A relative folder
// holds nothing here, or every product would count as a handheld package.
BOOL IsBelow(const STRING &path, const STRING &folder) {
  STRING_SIZE_T length = folder.Length();
  if (PATHS::RootLength(folder) == 0 || path.Length() < length || !(path.Left(length) == folder))
    return FALSE;
  return path.Length() == length || PATHS::IsSeparator(path.Ptr()[length]) ||
         PATHS::IsSeparator(folder.Ptr()[length - 1]);
}

BOOL RemovedByHandheldManager() {
  STRING manager = HandheldManager();
  if (manager.IsEmpty() || UninstallDir.IsEmpty() || !IsBelow(UninstallDir, PATHS::FolderOf(manager)))
    return FALSE;
  LOGIT("SETUP::RemoveModePage %s is a handheld package: %s removes it\n", UninstallDir.Ptr(), manager.Ptr());
  OSYS::StartProgram(manager.Ptr(), nullptr, nullptr, Text(IDS_UNINSTALL_CAPTION).Ptr(),
                     STARTPROGRAM_SYNC | STARTPROGRAM_KEEPUI, nullptr, nullptr);
  return TRUE;
}

// The wider scope deletes the whole install folder with whatever the user keeps there: asked once more.
BOOL ConfirmWiderScope(SETUPDIALOGBOX *wizard) {
  STRING text = Text(IDS_REMOVEMODE_CONFIRM) + Text(IDS_REMOVEMODE_CONFIRM_MORE);
  text.Replace("$PROGRAM", UninstallAppName.Ptr(), TRUE);
  text.Replace("$DIR", UninstallDir.Ptr(), TRUE);
  return YesNoMsgBox(wizard->Hwnd(), Text(IDS_UNINSTALL_CAPTION).Ptr(), text.Ptr());
}

} // namespace

int RemoveModePage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  UninstallMode = STRING("0");
  if (RemovedByHandheldManager()) {
    UninstallMode = STRING("1");
    return SETUPDIALOG_NEXT;
  }
  page->AddItem(new RADIOITEM(IDC_REMOVEMODE_PROGRAM, &UninstallMode, 0));
  page->AddItem(new RADIOITEM(IDC_REMOVEMODE_EVERYTHING, &UninstallMode, 1));
  for (;;) {
    int result = wizard->RunPage();
    if (result == SETUPDIALOG_CANCEL || UninstallMode == "0" || ConfirmWiderScope(wizard))
      return result;
  }
}

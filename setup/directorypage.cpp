// The install directory page: the target folder, typed or browsed for, normalised after every result.
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/os/osysfile.h"
#include "framework/os/owned.h"
#include "framework/os/osys_win32.h"
#include "framework/text/paths.h"
#include "framework/ui/wincontrols_win32.h"
#include "lang/resource_ids.h"
#include "setup/installsteps.h"
#include "setup/productkey.h"
#include "setup/setupcfg.h"

namespace {

const int DIRECTORY_MAXLENGTH = 64;
// Any result but Next, Back, Cancel and skip shows the page again.
const int DIRECTORY_AGAIN = 1;

// A drive letter with "\" or a UNC path "\\server\share".
BOOL IsAbsoluteFolder(const STRING &folder) {
  STRING_SIZE_T root = PATHS::RootLength(folder);
  const char *text = folder.Ptr();
  return root == 3 || (root > 3 && PATHS::IsSeparator(text[0]) && PATHS::IsSeparator(text[1]));
}

BOOL IsEmptyFolder(const STRING &folder) {
  WIN32_FIND_DATAA found;
  OWNEDFIND search(FindFirstFileA(PATHS::Join(folder, STRING("*")).Ptr(), &found));
  if (!search.IsValid())
    return TRUE;
  do {
    if (lstrcmpA(found.cFileName, ".") != 0 && lstrcmpA(found.cFileName, "..") != 0)
      return FALSE;
  } while (FindNextFileA(search.Get(), &found));
  return TRUE;
}

// A drive root or a short text gets a folder of the product's name; so does a folder the user already
// keeps files in, which an uninstall would otherwise remove.
void NormaliseInstallDir() {
  if (!InstallDir.IsEmpty() && InstallDir[InstallDir.Length() - 1] == '\\')
    InstallDir.CutRight(1);
  const STRING &appname = SetupCfg.Get("AppName");
  if (InstallDir.Length() < 5) {
    InstallDir = InstallDir + "\\" + appname;
    return;
  }
  STRING earlier;
  BOOL isearlier = ReadProductValue("UninstallPath", earlier) && earlier == InstallDir;
  if (!isearlier && OSYS::IsFolder(InstallDir.Ptr()) && !IsEmptyFolder(InstallDir)) {
    LOGIT("SETUP::DirectoryPage %s holds files of its own: installing into a folder of the product's name\n",
          InstallDir.Ptr());
    InstallDir = InstallDir + "\\" + appname;
  }
}

int HandheldFolder() {
  InstallDir = PATHS::Join(PATHS::FolderOf(CeAppMgrPath), SetupCfg.Get("AppName"));
  return SETUPDIALOG_NEXT;
}

} // namespace

int DirectoryPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  if (CfgNumber(SetupCfg, "ActiveSyncInstall"))
    return HandheldFolder();
  static STRING browse;
  browse = OSYS::GetStringFromResource(IDS_DIRECTORY_HEADING) + "|*";
  page->AddItem(new ENTRYITEM(IDC_DIRECTORY_FOLDER, &InstallDir, DIRECTORY_MAXLENGTH));
  page->AddItem(new PUSHITEM(IDC_DIRECTORY_BROWSE, &browse, PushBrowseForFolder, nullptr, IDC_DIRECTORY_FOLDER));
  if (InstallTypeChoice.ToInt() > 0) {
    CONTROL(page->Hwnd(), IDC_DIRECTORY_FOLDER).Enable(FALSE);
    CONTROL(page->Hwnd(), IDC_DIRECTORY_BROWSE).Enable(FALSE);
  } else if (!SetupCfg.Get("InstallDirectory").IsEmpty()) {
    InstallDir = SetupCfg.Get("InstallDirectory");
  }
  int result = CfgNumber(SetupCfg, "InstallSkipInstallDir") ? SETUPDIALOG_NEXT : wizard->RunPage();
  NormaliseInstallDir();
  CONTROL(page->Hwnd(), IDC_DIRECTORY_FOLDER).SetText(InstallDir.Ptr());
  if (result == SETUPDIALOG_NEXT && !IsAbsoluteFolder(InstallDir)) {
    ErrorMsgBox(page->Hwnd(), OSYS::GetStringFromResource(IDS_MSGBOX_TITLE).Ptr(),
                OSYS::GetStringFromResource(IDS_ERROR_RELATIVE_FOLDER).Ptr());
    return DIRECTORY_AGAIN;
  }
  return result;
}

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
STRING Normalised(STRING folder) {
  if (!folder.IsEmpty() && folder[folder.Length() - 1] == '\\')
    folder.CutRight(1);
  const STRING &appname = SetupCfg.Get("AppName");
  if (folder.Length() < 5)
    return folder + "\\" + appname;
  STRING earlier;
  BOOL isearlier = ReadProductValue("UninstallPath", earlier) && earlier == folder;
  if (!isearlier && OSYS::IsFolder(folder.Ptr()) && !IsEmptyFolder(folder)) {
    LOGIT("SETUP::DirectoryPage %s holds files of its own: installing into a folder of the product's name\n",
          folder.Ptr());
    return folder + "\\" + appname;
  }
  return folder;
}

// The message that refuses the folder; 0 for one Setup can install into.
int FolderProblem(const STRING &folder) {
  if (!IsAbsoluteFolder(folder))
    return IDS_ERROR_RELATIVE_FOLDER;
  // Refused here, the user can mend the name; the copy could only fail on every file of it.
  if (!PATHS::HasValidNames(folder) || OSYS::IsFile(folder.Ptr()))
    return IDS_ERROR_INVALID_FOLDER;
  return 0;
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
  // A configured folder Setup cannot use is shown for the user to mend: skipped, it would be refused again
  // and again.
  BOOL skip = CfgNumber(SetupCfg, "InstallSkipInstallDir") && !FolderProblem(Normalised(InstallDir));
  int result = skip ? SETUPDIALOG_NEXT : wizard->RunPage();
  InstallDir = Normalised(InstallDir);
  CONTROL(page->Hwnd(), IDC_DIRECTORY_FOLDER).SetText(InstallDir.Ptr());
  int problem = result == SETUPDIALOG_NEXT ? FolderProblem(InstallDir) : 0;
  if (problem) {
    ErrorMsgBox(page->Hwnd(), OSYS::GetStringFromResource(IDS_MSGBOX_TITLE).Ptr(),
                OSYS::GetStringFromResource(problem).Ptr());
    return DIRECTORY_AGAIN;
  }
  return result;
}

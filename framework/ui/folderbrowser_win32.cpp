// The folder browser: the shell's folder dialog with a start folder, owned by the top-level window.
#include "framework/ui/folderbrowser_win32.h"

#include <shlobj.h>

#include "framework/app/orlix.h"
#include "framework/os/owned.h"
#include "framework/ui/windows_win32.h"
#include "framework/ui/wintext_win32.h"

namespace {

int CALLBACK SelectStartFolder(HWND dialog, UINT msg, LPARAM, LPARAM data) {
  const WSTRING *start = reinterpret_cast<const WSTRING *>(data);
  if (msg == BFFM_INITIALIZED && start && start->Length() > 0)
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start->Ptr()));
  return 0;
}

} // namespace

STRING &BrowseForFolder(STRING &result, HWND owner, const char *title, const char *startfolder, int) {
  // COM stays initialised for the thread while the dialog is open.
  OWNEDCOMINIT com(CoInitialize(nullptr));
  WSTRING start = WinWideText(startfolder);
  BROWSEINFOA browse = {};
  browse.hwndOwner = WINDOW(owner).GetTopLevel().Hwnd();
  browse.lpszTitle = title;
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  browse.lpfn = SelectStartFolder;
  browse.lParam = reinterpret_cast<LPARAM>(&start);
  OWNEDCOTASK<PIDLIST_ABSOLUTE> chosen(SHBrowseForFolderA(&browse));
  result = "";
  char path[MAX_PATH] = ""; // the shell writes up to MAX_PATH characters
  if (chosen.Get() && SHGetPathFromIDListA(chosen.Get(), path)) {
    result = path;
    if (result.Length() > 0 && result.Ptr()[result.Length() - 1] == '\\')
      result.Truncate(result.Length() - 1);
  }
  LOGIT("WINDOW::BrowseForFolder returns '%s'\n", result.Ptr());
  return result;
}

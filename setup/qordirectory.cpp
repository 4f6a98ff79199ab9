// The QOR hooks on the install-directory page: the hint about an earlier version, the test whether the
// chosen folder already holds the product, and version 4's offer to take the earlier settings over.
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/os/osys_win32.h"
#include "framework/os/osysfile.h"
#include "framework/ui/wincontrols_win32.h"
#include "lang/resource_ids.h"
#include "setup/qoradmin.h"
#include "setup/qorhooks.h"
#include "setup/qormigrate.h"
#include "setup/setupstate.h"

namespace {

STRING FolderOnPage(HWND page) { return CONTROL(page, IDC_DIRECTORY_FOLDER).GetText(); }

} // namespace

void QorDirectoryHint(const QORVARIANT &variant, HWND page) {
  if (variant.State->HomePath.IsEmpty() || InstallTypeChoice.ToInt() != 0)
    return;
  CONTROL(page, IDC_DIRECTORY_HINT).SetText(OSYS::GetStringFromResource(variant.HintString).Ptr());
}

int QorExistingInstall(const QORVARIANT &variant, HWND page) {
  STRING folder = FolderOnPage(page);
  if (folder.IsEmpty())
    return 1;
  if (InstallTypeChoice.ToInt() == 0)
    QorMoveAdminIniAside(FILENAME(folder));
  for (const char *const *name = variant.ProductFiles; *name; name++)
    if (FILENAME(folder, STRING(*name)).Exists())
      return 1;
  return 0;
}

BOOL QorAskTakeOver(HWND owner, const STRING &home) {
  STRING question = OSYS::GetStringFromResource(IDS_QOR_ASK_TAKEOVER);
  question.Replace("%s", home.Ptr(), TRUE);
  return YesNoMsgBox(owner, OSYS::GetStringFromResource(IDS_MSGBOX_TITLE).Ptr(), question.Ptr());
}

// Asked again each time the page is left, so Back and another folder change the answer.
void QorAskSettingsV4(QOR4STATE &state, HWND page) {
  STRING folder = FolderOnPage(page);
  if (folder.IsEmpty())
    return;
  state.NewInstallDir = folder;
  if (FILENAME(folder, STRING("qor.exe")).Exists() || FILENAME(folder, STRING("phonebk")).Exists()) {
    state.CopySettings = 0;
    return;
  }
  if (!state.HomePath.IsEmpty() && OSYS::IsFolder(state.HomePath.Ptr()) && state.HomePath != folder)
    state.CopySettings = QorAskTakeOver(GetParent(page), state.HomePath);
}

// Runs on the copy worker's thread, after the product's files are in place.
void QorCopySettingsV4(const QOR4STATE &state) {
  if (state.CopySettings) {
    for (const char *tree : {"OPTIONS", "SCRIPT"}) {
      FILENAME source(state.HomePath, STRING(tree));
      if (source.IsDirectory())
        OSYS::CopyDirectoryTree(source, FILENAME(state.NewInstallDir, STRING(tree)), "*.*", TRUE, FALSE);
    }
    FILENAME(state.HomePath, STRING("PHONEBK")).Copy(FILENAME(state.NewInstallDir, STRING("PHONEBK")), TRUE);
  }
  QorSetScriptingOption();
}

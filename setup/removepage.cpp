// The removal page: the progress bar in place of its placeholder, the wizard's buttons held while the
// worker runs, and a wait for the worker that keeps serving the messages it sends.
#include "setup/removepage.h"

#include <initializer_list>

#include "framework/app/orlix.h"
#include "framework/os/osys_process.h"
#include "framework/ui/wincontrols_win32.h"
#include "lang/resource_ids.h"
#include "setup/removeworker.h"
#include "setup/setupstate.h"

int RemovePage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  // The worker reads the uninstall state; a record without a value leaves it null.
  UninstallKey.Default("");
  UninstallDir.Default("");
  UninstallMode.Default("0");
  CONTROL placeholder(page->Hwnd(), IDC_REMOVEPAGE_PROGRESS);
  RECT area = placeholder.GetRect();
  placeholder.Destroy();
  PROGRESSBAR progress(page->Hwnd(), IDC_REMOVEPAGE_PROGRESS, 0, 0, 10, 10);
  MoveWindow(progress.Hwnd(), area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
  HWND cancel = GetDlgItem(wizard->Hwnd(), IDC_WIZARD_CANCEL);
  SendMessageA(wizard->Hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
  for (int id : {IDC_WIZARD_BACK, IDC_WIZARD_NEXT, IDC_WIZARD_CANCEL})
    EnableWindow(GetDlgItem(wizard->Hwnd(), id), FALSE);

  REMOVEWINDOWS windows = {wizard->Hwnd(), progress.Hwnd(), page->Hwnd()};
  OWNEDHANDLE worker = OSYS::CreateThread(RemoveWorkerThread, &windows);
  if (!worker.IsValid()) {
    LOGIT("SETUP::RemovePage the removal worker cannot start\n");
    EnableWindow(GetDlgItem(wizard->Hwnd(), IDC_WIZARD_BACK), TRUE);
    EnableWindow(cancel, TRUE);
  }
  int result = wizard->RunPage();
  // The worker changes the page and the wizard through messages: only a waiting that dispatches can end.
  if (worker.IsValid())
    WinWaitForSingleObject(worker.Get(), -1);
  // The page the user goes back to needs Next.
  EnableWindow(GetDlgItem(wizard->Hwnd(), IDC_WIZARD_NEXT), TRUE);
  SetFocus(wizard->Hwnd());
  return result;
}

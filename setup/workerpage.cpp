// The pages whose work a worker thread does (copy, removal): the progress bar, the held buttons and the
// wait for the worker.
#include "setup/workerpage.h"

#include "framework/app/orlix.h"
#include "framework/os/osys_process.h"
#include "lang/resource_ids.h"

namespace {

// The placeholder's place; the placeholder goes, so that its id names the progress bar alone.
RECT TakePlaceholder(HWND page, int id) {
  CONTROL placeholder(page, id);
  RECT area = placeholder.GetRect();
  placeholder.Destroy();
  return area;
}

} // namespace

WORKERPAGE::WORKERPAGE(SETUPDIALOGBOX *wizard, DATADIALOG *page, int progressid)
    : WORKERPAGE(wizard, page, progressid, TakePlaceholder(page->Hwnd(), progressid)) {}

WORKERPAGE::WORKERPAGE(SETUPDIALOGBOX *wizard, DATADIALOG *page, int progressid, const RECT &area)
    : Wizard(wizard),
      Bar(page->Hwnd(), progressid, area.left, area.top, area.right - area.left, area.bottom - area.top) {
  SendMessageA(Wizard->Hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(Wizard->Hwnd(), IDC_WIZARD_CANCEL)),
               TRUE);
  EnableButtons({IDC_WIZARD_BACK, IDC_WIZARD_NEXT, IDC_WIZARD_CANCEL}, FALSE);
}

void WORKERPAGE::EnableButtons(std::initializer_list<int> ids, BOOL enable) {
  for (int id : ids)
    EnableWindow(GetDlgItem(Wizard->Hwnd(), id), enable);
}

int WORKERPAGE::Run(OWNEDHANDLE worker) {
  if (!worker.IsValid()) {
    LOGIT("SETUP::WORKERPAGE the worker cannot start\n");
    EnableButtons({IDC_WIZARD_BACK, IDC_WIZARD_CANCEL}, TRUE);
  }
  int result = Wizard->RunPage();
  // The worker changes the page and the wizard through messages: only a waiting that dispatches can end.
  if (worker.IsValid())
    WinWaitForSingleObject(worker.Get(), -1);
  // An abandoned worker leaves Next disabled; the page the user goes back to needs it.
  EnableButtons({IDC_WIZARD_BACK, IDC_WIZARD_NEXT, IDC_WIZARD_CANCEL}, TRUE);
  SetFocus(Wizard->Hwnd());
  return result;
}

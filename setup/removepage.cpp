// The removal page: the removal worker runs on a page of its own with a progress bar and held buttons.
#include "setup/removepage.h"

#include "framework/os/osys_process.h"
#include "lang/resource_ids.h"
#include "setup/removeworker.h"
#include "setup/setupstate.h"
#include "setup/workerpage.h"

int RemovePage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  // The worker reads the uninstall state; a record without a value leaves it null.
  UninstallKey.Default("");
  UninstallDir.Default("");
  UninstallMode.Default("0");
  WORKERPAGE work(wizard, page, IDC_REMOVEPAGE_PROGRESS);
  REMOVEWINDOWS windows = {wizard->Hwnd(), work.Progress(), page->Hwnd()};
  return work.Run(OSYS::CreateThread(RemoveWorkerThread, &windows));
}

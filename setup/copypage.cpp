// The copy page: the copy worker runs on a page of its own with a progress bar and held buttons.
#include "setup/copypage.h"

#include "framework/os/osys_process.h"
#include "lang/resource_ids.h"
#include "setup/copyworker.h"
#include "setup/workerpage.h"

int CopyPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  WORKERPAGE work(wizard, page, IDC_COPYPAGE_PROGRESS);
  COPYWINDOWS windows = {wizard->Hwnd(), work.Progress(), page->Hwnd()};
  return work.Run(OSYS::CreateThread(CopyWorkerThread, &windows));
}

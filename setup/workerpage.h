// A wizard page whose work a worker thread does: a progress bar in place of the page's placeholder, the
// wizard's buttons held while the worker runs, and a wait for the worker that keeps serving the messages
// it sends.
#pragma once

#include <initializer_list>

#include "framework/os/owned.h"
#include "framework/ui/wincontrols_win32.h"
#include "setup/setupdialog.h"

class WORKERPAGE {
public:
  // Puts a progress bar in place of the page's placeholder control progressid, gives Cancel the focus and
  // disables the wizard's three buttons: the worker enables them.
  WORKERPAGE(SETUPDIALOGBOX *wizard, DATADIALOG *page, int progressid);
  WORKERPAGE(const WORKERPAGE &) = delete;
  WORKERPAGE &operator=(const WORKERPAGE &) = delete;

  HWND Progress() const { return Bar.Hwnd(); }
  // Runs the page while the worker works and returns the page's result once the worker has ended; a
  // worker that did not start leaves Back and Cancel to the user. The page that follows gets all three
  // buttons enabled.
  int Run(OWNEDHANDLE worker);

private:
  WORKERPAGE(SETUPDIALOGBOX *wizard, DATADIALOG *page, int progressid, const RECT &area);
  void EnableButtons(std::initializer_list<int> ids, BOOL enable);

  SETUPDIALOGBOX *Wizard;
  PROGRESSBAR Bar;
};

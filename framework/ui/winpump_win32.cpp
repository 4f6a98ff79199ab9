// The message pumps that keep the windows of the main thread alive while it waits.
#include "framework/app/orlix.h"
#include "framework/os/osys_process.h"
#include "framework/ui/windows_win32.h"

namespace {

const int WINWAIT_DISPATCHCOUNT = 10;

// Dispatches up to count queued messages, tracing each with label; the number dispatched.
int DispatchQueued(int count, const char *label) {
  int dispatched = 0;
  MSG msg;
  while (dispatched < count && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    LOGIT("WINDOW::%s dispatch msg= %04x\n", label, msg.message);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    dispatched++;
  }
  return dispatched;
}

} // namespace

int WinProcessMessages(int count) {
  int dispatched = DispatchQueued(count, "WinProcessMessages");
  LOGIT("WINDOW::WinProcessMessages done after n=%d messages\n", dispatched);
  return count - dispatched;
}

int WinWaitForSingleObject(HANDLE handle, int timeout) {
  DWORD wait = timeout < 0 ? INFINITE : static_cast<DWORD>(timeout);
  DWORD rc;
  // MWMO_INPUTAVAILABLE also wakes for messages still queued after a pass of at most ten, which
  // the plain wake mask would sleep through.
  while ((rc = MsgWaitForMultipleObjectsEx(1, &handle, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE)) == WAIT_OBJECT_0 + 1)
    DispatchQueued(WINWAIT_DISPATCHCOUNT, "WinWaitForSingleObject");
  LOGIT("WINDOW::WinWaitForSingleObject finished\n");
  return rc == WAIT_OBJECT_0 ? 1 : 0;
}

void WinInstallMessagePump() {
  static BOOL installed = FALSE;
  if (installed)
    return;
  OSYS::SetMessagePump(WinProcessMessages);
  installed = TRUE;
}

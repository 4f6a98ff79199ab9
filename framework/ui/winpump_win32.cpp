// The message pumps that keep the windows of the main thread alive while it waits.
#include "framework/app/orlix.h"
#include "framework/os/osys_process.h"
#include "framework/ui/windows_win32.h"

namespace {

const int WINWAIT_DISPATCHCOUNT = 10;

// Dispatches up to count queued messages, tracing each with label; the number dispatched. A quit request
// stops the pass and is kept for the loop that waits for it: *quit receives its exit code.
int DispatchQueued(int count, const char *label, BOOL *quit, WPARAM *quitcode) {
  int dispatched = 0;
  MSG msg;
  while (dispatched < count && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      *quit = TRUE;
      *quitcode = msg.wParam;
      break;
    }
    LOGIT("WINDOW::%s dispatch msg= %04x\n", label, msg.message);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    dispatched++;
  }
  return dispatched;
}

// Posted again only when the pump returns: while it runs, a queued quit would wake every wait at once.
void RepostQuit(BOOL quit, WPARAM quitcode) {
  if (quit)
    PostQuitMessage(static_cast<int>(quitcode));
}

} // namespace

int WinProcessMessages(int count) {
  BOOL quit = FALSE;
  WPARAM quitcode = 0;
  int dispatched = DispatchQueued(count, "WinProcessMessages", &quit, &quitcode);
  RepostQuit(quit, quitcode);
  LOGIT("WINDOW::WinProcessMessages done after n=%d messages\n", dispatched);
  return count - dispatched;
}

// Waits for the time that remains, so that a steady stream of messages cannot stretch the time-out.
int WinWaitForSingleObject(HANDLE handle, int timeout) {
  DWORD start = GetTickCount();
  BOOL quit = FALSE;
  WPARAM quitcode = 0;
  DWORD rc;
  for (;;) {
    DWORD elapsed = GetTickCount() - start;
    DWORD wait = timeout < 0 ? INFINITE : (elapsed >= static_cast<DWORD>(timeout) ? 0 : timeout - elapsed);
    // MWMO_INPUTAVAILABLE also wakes for messages still queued after a pass of at most ten, which
    // the plain wake mask would sleep through; after a quit request only the handle is waited for.
    rc = quit ? WaitForSingleObject(handle, wait)
              : MsgWaitForMultipleObjectsEx(1, &handle, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (rc != WAIT_OBJECT_0 + 1)
      break;
    DispatchQueued(WINWAIT_DISPATCHCOUNT, "WinWaitForSingleObject", &quit, &quitcode);
  }
  RepostQuit(quit, quitcode);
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

// Helpers of the window framework's tests.
#include "tests/framework/ui/uitest.h"

#include "tests/support/testsupport.h"

// The DRIVER thread waits for the window to show and runs the actions. It then waits up to 5 s on
// a manual-reset event, which the destructor sets before joining.
DRIVER::DRIVER(HWND window, std::function<void(HWND)> actions) : Done(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  Thread = std::thread([this, window, actions] {
    if (WaitVisible(window))
      actions(window);
    if (WaitForSingleObject(Done, 5000) == WAIT_TIMEOUT)
      PostMessageA(window, WM_ENDMODAL, static_cast<WPARAM>(-99), 0);
  });
}

DRIVER::~DRIVER() {
  SetEvent(Done);
  Thread.join();
  CloseHandle(Done);
}

void DrainMessages() {
  // WinProcessMessages returns the unused part of its budget, so 0 means all 1000 were used and
  // more may wait; the loop ends at the first call that empties the queue.
  while (WinProcessMessages(1000) == 0) {
  }
}

bool WaitVisible(HWND window) {
  for (int i = 0; i < 250; i++) {
    if (IsWindowVisible(window))
      return true;
    Sleep(20);
  }
  return false;
}

std::string ScreenshotPath(const char *name) { return TESTSUPPORT::Env("ORLIX_SCREENSHOT_DIR") + "\\" + name; }

// Helpers of the window framework's tests: a second thread that acts on a running dialog as a user would.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "framework/ui/windows_win32.h"

// Acts on window from another thread while the test thread runs its modal loop; when the loop has not
// ended 5 s after the actions, it is ended with WM_ENDMODAL(-99) so that a failing test cannot hang.
class DRIVER {
public:
  DRIVER(HWND window, std::function<void(HWND)> actions);
  ~DRIVER();
  DRIVER(const DRIVER &) = delete;
  DRIVER &operator=(const DRIVER &) = delete;

private:
  HANDLE Done;
  std::thread Thread;
};

// Dispatches everything queued, so that posted creation messages have run.
void DrainMessages();
// The screenshot file name in the folder the test run collects them in.
std::string ScreenshotPath(const char *name);
// Waits until window is visible (at most 5 s).
bool WaitVisible(HWND window);

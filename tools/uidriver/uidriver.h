// Drives another process's windows from outside, as a person would: find, read, click, type, photograph.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace UIDRIVER {

struct CONTROLINFO {
  HWND Handle;
  int Id;
  std::string Class;
  std::string Text;
  bool Enabled;
  bool Visible;
  bool Checked;
};

// Waits for a visible top-level window whose caption equals caption (NULL: any) and whose class equals
// classname (NULL: any), owned by processid (0: any process); NULL after timeoutms.
HWND WaitForWindow(const char *caption, const char *classname, DWORD processid, int timeoutms);
// Waits for a visible window owned by owner whose caption equals caption (NULL: any); NULL after timeoutms.
HWND WaitForOwnedWindow(HWND owner, const char *caption, int timeoutms);
// The child controls of window in creation order.
std::vector<CONTROLINFO> ListControls(HWND window);
std::string GetText(HWND window);
HWND Control(HWND window, int id);
// Clicks a button by id; false when there is no such enabled control.
bool Click(HWND window, int id);
bool TypeText(HWND window, int id, const char *text);
// Selects the list or combo box entry with that text.
bool PickListEntry(HWND window, int id, const char *text);
// The message text of a standard message box.
std::string MessageBoxText(HWND box);
// Reads the box's text and answers it with button (IDOK, IDYES, IDNO, ...); empty when there is no box.
std::string AnswerMessageBox(HWND box, int button);
bool CloseWindow(HWND window);
// Saves the window (NULL: the whole screen) as a PNG file.
bool SaveScreenshot(HWND window, const char *path);

} // namespace UIDRIVER

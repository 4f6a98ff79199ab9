// Drives another process's windows from outside, as a person would: find, read, click, type, photograph.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

namespace UIDRIVER {

struct CONTROLINFO {
  HWND Handle;
  HWND Parent;
  int Id;
  std::string Class;
  std::string Text;
  bool Enabled;
  bool Visible;
  bool Checked;
  bool Focused;
  bool Default; // a push button with the default-button style
};

// Waits for a visible top-level window whose caption equals caption (NULL: any) and whose class equals
// classname (NULL: any), owned by processid (0: any process); NULL after timeoutms.
HWND WaitForWindow(const char *caption, const char *classname, DWORD processid, int timeoutms);
// Waits for a standard message box owned by owner (a box with its message static); NULL after timeoutms.
HWND WaitForMessageBox(HWND owner, int timeoutms);
// Waits for a standard message box of process processid, owned or not (a worker thread's box has no
// owner); NULL after timeoutms.
HWND WaitForProcessMessageBox(DWORD processid, int timeoutms);
// All descendants of window (a wizard's page controls included), parents before their children.
std::vector<CONTROLINFO> ListControls(HWND window);
// The ids of window's visible descendants drawn as the default button; a dialog shows at most one.
std::vector<int> DefaultButtons(HWND window);
std::string GetText(HWND window);
// A button's or label's text as it is drawn: "&&" shows one "&", a single "&" only underlines what follows.
std::string ShownText(const std::string &text);
// The control with id among all descendants of window, a visible one first; NULL when there is none.
HWND Control(HWND window, int id);
// The control that has the keyboard focus in window's thread, or NULL.
HWND FocusedControl(HWND window);
// Makes window's top-level window the active one, as a person's click on its caption would; other
// programs' windows (tests run side by side) may have taken the activation. True once it is active.
bool Activate(HWND window);
// Puts window's top-level window above all others without activating it (keep: until Lower).
void Raise(HWND window);
void Lower(HWND window);
// True when a person could act on the control: it is visible and enabled, and no modal box disables its window.
bool CanActOn(HWND control);
// Clicks a button by id; false when there is no such control or a person could not click it.
bool Click(HWND window, int id);
// Sets a check box to checked or unchecked with a click when it differs; false when it cannot be clicked.
bool SetCheck(HWND window, int id, bool checked);
// Replaces an edit field's text at once (WM_SETTEXT), as a paste would.
bool TypeText(HWND window, int id, const char *text);
// Keys go to the control that has the focus once window's top-level window is active.
// Types text as keystrokes into the control that has the focus in window's thread.
bool TypeKeys(HWND window, const char *text);
// Presses a key (VK_RETURN, VK_ESCAPE, VK_TAB, ...) in the control that has the focus in window's thread.
bool PressKey(HWND window, int vk);
// Alt+F4 in the focused control: the system's close command for its top-level window.
bool PressAltF4(HWND window);
// Selects the list or combo box entry with that text.
bool PickListEntry(HWND window, int id, const char *text);
// Selects exactly these entries of a multiple-selection list box.
bool PickListEntries(HWND window, int id, const std::vector<std::string> &texts);
// Waits until control id's text differs from before; the new text, or before after timeoutms.
std::string WaitForTextChange(HWND window, int id, const std::string &before, int timeoutms);
// Waits until window's thread takes its next message (a page has been filled and runs its loop).
bool WaitForIdle(HWND window, int timeoutms);
// Waits until control id is enabled and visible; false after timeoutms.
bool WaitForEnabled(HWND window, int id, int timeoutms);
// Waits until window is destroyed; false after timeoutms.
bool WaitForClose(HWND window, int timeoutms);
// The message text of a standard message box.
std::string MessageBoxText(HWND box);
// Reads the box's text and answers it with button (IDOK, IDYES, IDNO, ...); empty when there is no box.
std::string AnswerMessageBox(HWND box, int button);
bool CloseWindow(HWND window);
// A picture of the screen area of a window, 24-bit RGB rows from the top.
struct IMAGE {
  RECT Area; // in screen coordinates
  int Width;
  int Height;
  std::vector<uint8_t> Rgb;
  // The colour at screen point (x, y); CLR_INVALID outside the picture.
  COLORREF Pixel(int x, int y) const;
};
// Takes the picture of the window (NULL: the whole screen) as it is shown, raised above other windows.
bool CaptureWindow(HWND window, IMAGE *image);
// Saves the window (NULL: the whole screen) as a PNG file.
bool SaveScreenshot(HWND window, const char *path);

} // namespace UIDRIVER

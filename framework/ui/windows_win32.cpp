// WINDOW: construction around a handle, destruction and the operations on the wrapped window.
#include "framework/ui/windows_win32.h"

#include <vector>

#include "framework/app/orlix.h"
#include "framework/ui/wintext_win32.h"

// The handle constructor leaves AutoDestroy at FALSE, so a wrapper made this way never destroys
// the window it names when it goes out of scope, as with the temporary in CenterWindow.
WINDOW::WINDOW(HWND handle) { Attach(handle); }

WINDOW::~WINDOW() {
  // Only a wrapper with AutoDestroy set takes the system window with it; the log line reads the
  // text and Id before Destroy clears hWnd.
  if (AutoDestroy && hWnd) {
    LOGIT("WINDOW::~WINDOW auto-destroying %s %d\n", GetText().Ptr(), Id);
    Destroy();
  }
  hWnd = nullptr;
}

void WINDOW::Attach(HWND handle) {
  hWnd = handle;
  if (!handle) {
    Id = -1;
    return;
  }
  // GWL_ID holds the control id of a child window; a window whose id reads 0 is asked through
  // WM_QUERYID to write its Id, and keeps 0 when nothing writes it.
  Id = static_cast<int>(GetWindowLongPtrA(handle, GWL_ID));
  if (Id == 0)
    SendMessageA(handle, WM_QUERYID, reinterpret_cast<WPARAM>(&Id), 0);
}

LRESULT WINDOW::Destroy() {
  if (!hWnd)
    return 0;
  // The member is cleared before DestroyWindow, so a Destroy reached again while the system sends
  // the destroy messages finds no handle and returns 0 instead of destroying twice.
  HWND handle = hWnd;
  hWnd = nullptr;
  return DestroyWindow(handle);
}

BOOL WINDOW::IsValid() const { return hWnd && IsWindow(hWnd); }

BOOL WINDOW::SetText(const char *text) { return SetText(WinWideText(text).Ptr()); }

BOOL WINDOW::SetText(const wchar_t *text) { return SetWindowTextW(hWnd, text); }

STRING WINDOW::GetText() const {
  // A length of 0 or an error gives an empty string with no buffer; otherwise the buffer has room
  // for the terminator, and only the characters GetWindowTextW reports as copied are converted.
  int length = GetWindowTextLengthW(hWnd);
  if (length <= 0)
    return STRING("");
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  int copied = GetWindowTextW(hWnd, text.data(), length + 1);
  return WinNarrowText(text.data(), copied);
}

BOOL WINDOW::Show(BOOL show) {
  if (!show)
    return ShowWindow(hWnd, SW_HIDE);
  // Showing a minimized window restores it to its former placement; a maximized one is shown
  // maximized again, any other normally.
  if (IsMinimized())
    return ShowWindow(hWnd, SW_RESTORE);
  return ShowWindow(hWnd, IsMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

// Gives 0 when the placement cannot be read, which equals neither SW_SHOWMINIMIZED nor
// SW_SHOWMAXIMIZED, so IsMinimized and IsMaximized both answer FALSE then.
static UINT ShowCommand(HWND window) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof(placement);
  return GetWindowPlacement(window, &placement) ? placement.showCmd : 0;
}

BOOL WINDOW::IsMinimized() const { return ShowCommand(hWnd) == SW_SHOWMINIMIZED; }

BOOL WINDOW::IsMaximized() const { return ShowCommand(hWnd) == SW_SHOWMAXIMIZED; }

BOOL WINDOW::Enable(BOOL enable) { return EnableWindow(hWnd, enable); }

BOOL WINDOW::IsEnabled() const { return IsWindowEnabled(hWnd); }

HWND WINDOW::SetFocus() { return ::SetFocus(hWnd); }

BOOL WINDOW::Invalidate(const RECT *rect, BOOL erase) { return InvalidateRect(hWnd, rect, erase); }

BOOL WINDOW::IsChildStyle() const { return (GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0; }

void WINDOW::AddStyle(DWORD bits) { SetWindowLongA(hWnd, GWL_STYLE, GetWindowLongA(hWnd, GWL_STYLE) | bits); }

void WINDOW::RemoveStyle(DWORD bits) {
  // The bits are cast to LONG before inverting, so the mask has the width of the style value and
  // clears exactly those bits.
  SetWindowLongA(hWnd, GWL_STYLE, GetWindowLongA(hWnd, GWL_STYLE) & ~static_cast<LONG>(bits));
}

RECT WINDOW::GetRect() const {
  RECT rect = {};
  // With no window the rectangle is the work area; CenterWindow centres on it through a wrapper of
  // NULL.
  if (!hWnd) {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rect, 0);
    return rect;
  }
  GetWindowRect(hWnd, &rect);
  HWND parent = ::GetParent(hWnd);
  // GetParent also returns the owner of an owned top-level window, so only a parent that is not
  // the owner marks a true child, whose screen rectangle is mapped as its two corner points into
  // the parent's client coordinates.
  if (parent && parent != GetWindow(hWnd, GW_OWNER))
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT *>(&rect), 2);
  return rect;
}

RECT WINDOW::GetClientRect() const {
  RECT rect = {};
  ORLIX_ASSERT_TEXT(this->hWnd != HWND_DESKTOP, "this->hWnd!=HWND_DESKTOP", nullptr);
  if (hWnd)
    ::GetClientRect(hWnd, &rect);
  return rect;
}

BOOL WINDOW::Move(int x, int y, int width, int height) {
  RECT now = GetRect();
  // Example: a window at (10,20)-(310,220) moved with Move(50, 60, -1, -1) keeps width 300 and
  // height 200.
  if (width == -1)
    width = now.right - now.left;
  if (height == -1)
    height = now.bottom - now.top;
  return MoveWindow(hWnd, x, y, width, height, TRUE);
}

BOOL WINDOW::SetRect(const RECT &rect) {
  return Move(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// Keeps one coordinate of a window of size length inside [0, limit).
static int KeepOnDesktop(int position, int length, int limit) {
  // Example: position 900, length 200, limit 1024 gives 824; position -30 gives 0; a length above
  // the limit also ends at 0.
  if (position + length > limit)
    position = limit - length;
  return position < 0 ? 0 : position;
}

void WINDOW::CenterWindow(HWND reference) {
  // An invisible reference counts as none, so the window is centred on the work area that GetRect
  // gives for NULL.
  if (reference && !IsWindowVisible(reference))
    reference = nullptr;
  // IsChild(hWnd, reference) asks whether reference is a child of this window; centring on one's
  // own child is asserted against.
  BOOL is_child = reference && IsChild(hWnd, reference);
  ORLIX_ASSERT(!is_child, nullptr);
  RECT r = WINDOW(reference).GetRect();
  RECT w = GetRect();
  int width = w.right - w.left, height = w.bottom - w.top;
  // Example: a reference from 100 to 900 and a window 200 wide give x = (800 - 200) / 2 + 100 =
  // 400, before the desktop clamp.
  int x = ((r.right - r.left) - width) / 2 + r.left;
  int y = ((r.bottom - r.top) - height) / 2 + r.top;
  RECT d = GetDesktopRect();
  // The desktop's width and height serve as the limits, so the results lie from 0 up to that size
  // minus the window's size.
  x = KeepOnDesktop(x, width, d.right - d.left);
  y = KeepOnDesktop(y, height, d.bottom - d.top);
  Move(x, y, -1, -1);
}

BOOL WINDOW::SetZOrder(int topbottom, HWND after) {
  HWND insertafter = topbottom == -1 ? HWND_BOTTOM : HWND_TOP;
  if (after) {
    ORLIX_ASSERT_TEXT(topbottom == +1, "topbottom==+1", nullptr);
    insertafter = after;
  }
  // The flags keep position, size, activation and painting untouched, so only the z order changes.
  return SetWindowPos(hWnd, insertafter, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE);
}

WINDOW WINDOW::GetParent() const { return WINDOW(::GetParent(hWnd)); }

WINDOW WINDOW::GetOwner() const {
  // A child-style window reports its root ancestor as owner; any other window reports its GW_OWNER
  // window, which may be NULL.
  if (IsChildStyle())
    return WINDOW(GetAncestor(hWnd, GA_ROOT));
  return WINDOW(GetWindow(hWnd, GW_OWNER));
}

WINDOW WINDOW::GetTopLevel() const {
  HWND window = hWnd;
  // Climbs while the style has WS_CHILD; a NULL parent ends the loop and gives a wrapper of NULL.
  while (window && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
    window = ::GetParent(window);
  return WINDOW(window);
}

BOOL WINDOW::SetForeground(BOOL force) {
  BOOL ok = SetForegroundWindow(hWnd);
  if (!force)
    return ok;
  // With force, the first attempt's result is discarded: the calling thread's input is attached to
  // the foreground window's thread for a second attempt, unless both are the same thread, and
  // detached afterwards only when attaching succeeded.
  DWORD foreground = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  DWORD self = GetCurrentThreadId();
  BOOL attached = foreground != self && AttachThreadInput(self, foreground, TRUE);
  ok = SetForegroundWindow(hWnd);
  if (attached)
    AttachThreadInput(self, foreground, FALSE);
  return ok;
}

STRING WINDOW::GetClassName() const {
  char name[128] = "";
  ::GetClassNameA(hWnd, name, sizeof(name));
  return STRING(name);
}

BOOL WINDOW::IsClass(const char *name, int t1, int t2, int t3) const {
  char classname[64] = "";
  // The class name compares without regard to case; t1 of -1 skips the style test.
  if (!::GetClassNameA(hWnd, classname, sizeof(classname)) || StringCompareNoCase(classname, name) != 0)
    return FALSE;
  if (t1 == -1)
    return TRUE;
  // The type is the low four style bits; for example IsPushButton accepts a button whose type is
  // BS_DEFPUSHBUTTON.
  int type = static_cast<int>(GetWindowLongA(hWnd, GWL_STYLE) & 0x0F);
  return type == t1 || type == t2 || type == t3;
}

BOOL WINDOW::IsPushButton() const { return IsClass("Button", BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_USERBUTTON); }

BOOL WINDOW::IsDropdownList() const {
  // Combo box types sit in the low three style bits, which tell a drop-down list from a drop-down
  // combo.
  return IsClass("ComboBox") && (GetWindowLongA(hWnd, GWL_STYLE) & 7) == CBS_DROPDOWNLIST;
}

BOOL WINDOW::IsDropdownCombo() const {
  return IsClass("ComboBox") && (GetWindowLongA(hWnd, GWL_STYLE) & 7) == CBS_DROPDOWN;
}

// A child takes the first focus when it is a visible tab stop a user could act on, or a visible checked button.
static BOOL TakesFirstFocus(HWND child) {
  if (!(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
    return FALSE; // a hidden field, not an invisible dialog
  WINDOW control(child);
  LONG style = GetWindowLongA(child, GWL_STYLE);
  // Statics, disabled windows and auto radio buttons are left out of the tab-stop case; any
  // visible child that reports a check, such as a selected radio button, still qualifies through
  // BM_GETCHECK.
  BOOL usable = (style & WS_TABSTOP) && !control.IsClass("STATIC") && IsWindowEnabled(child) &&
                !control.IsClass("Button", BS_AUTORADIOBUTTON);
  return usable || SendMessageA(child, BM_GETCHECK, 0, 0) != 0;
}

int WINDOW::FocusFirstControl() {
  // FindWindowExA with a NULL class and title walks the direct children in z order, so the first
  // qualifying child wins; its Id is returned, which is also 0 when the control has no id.
  for (HWND child = FindWindowExA(hWnd, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(hWnd, child, nullptr, nullptr)) {
    if (TakesFirstFocus(child)) {
      WINDOW control(child);
      control.SetFocus();
      return control.GetId();
    }
  }
  return 0;
}

RECT WINDOW::GetDesktopRect() {
  int monitors = GetSystemMetrics(SM_CMONITORS);
  LOGIT("WINDOW::GetDesktopRect detected %d monitors\n", monitors);
  RECT rect = {};
  // With several monitors the whole virtual screen is taken, whose left and top can be negative;
  // with one monitor, the work area.
  if (monitors > 1) {
    rect.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    rect.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    rect.right = rect.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    rect.bottom = rect.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  } else {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rect, 0);
  }
  LOGIT("WINDOW::GetDesktopRect return (%ld %ld %ld %ld)\n", rect.left, rect.top, rect.right, rect.bottom);
  return rect;
}

LRESULT WINDOW::OnPaint() {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint validate the update region; the whole client area, not only that
  // region, is filled with the button-shadow colour.
  HDC dc = BeginPaint(hWnd, &paint);
  RECT client = {};
  ::GetClientRect(hWnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
  EndPaint(hWnd, &paint);
  return 1;
}

LRESULT WINDOW::OnEndSession() {
  // Posting instead of sending lets the close run from the queue after the end-session message has
  // returned.
  PostMessageA(hWnd, WM_CLOSE, 0, 0);
  return 0;
}

// The window and dialog core: one wrapper object per window handle and one dispatcher that turns
// window messages into calls of virtual operations.
#pragma once

#include <windows.h>

#include "framework/text/strings.h"

// Private messages of the framework.
#define WM_ENDMODAL (WM_USER + 241)       // wParam = result; ends the modal loop of the window it is posted to
#define WM_QUERYID (WM_USER + 243)        // wParam points to an int that receives the window's Id
#define WM_DEFERREDCREATE (WM_USER + 257) // posted to itself at creation; runs OnCreate once creation is complete

// Edge masks handed to OnSizing.
#define WINDOW_EDGE_LEFT 1
#define WINDOW_EDGE_RIGHT 2
#define WINDOW_EDGE_TOP 4
#define WINDOW_EDGE_BOTTOM 8

// Help buttons: IDHELP and the id some templates use instead.
#define WINDOW_IDHELP 9
#define WINDOW_IDHELP_ALT 65532

class CONTROL;
class STRINGARRAY;
struct KEYRECORD;

class BASEWINDOW {
public:
  BASEWINDOW() = default;
  BASEWINDOW(const BASEWINDOW &) = delete;
  BASEWINDOW &operator=(const BASEWINDOW &) = delete;

  virtual LRESULT MsgProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  virtual ~BASEWINDOW() = default;

  HWND Hwnd() const { return hWnd; }
  int GetId() const { return Id; }

  // Called ahead of the virtual handling; page code sets it directly. Cleared on WM_DESTROY.
  WNDPROC HookProc = nullptr;

protected:
  HWND hWnd = nullptr;
  int Id = 0;
};

class WINDOW : public BASEWINDOW {
public:
  WINDOW() = default;
  // Wraps an existing window without owning it; a NULL handle gives Id -1.
  explicit WINDOW(HWND handle);
  // Creates a window of a class of its own (classname NULL: "AppWindow<n>"); the object owns it.
  WINDOW(DWORD style, const char *title, int x, int y, int width, int height, HWND parent, int id, int menuid,
         const char *classname, HCURSOR cursor);
  ~WINDOW() override;

  LRESULT MsgProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Destroys the system window if any; the system's result, 0 when there was none.
  virtual LRESULT Destroy();
  virtual LRESULT OnCreate() { return 0; }
  virtual LRESULT OnActivate() { return 0; }
  virtual LRESULT OnDeactivate() { return 0; }
  virtual LRESULT OnMenuCommand(int) { return 0; }
  virtual LRESULT OnButton(int) { return 0; }
  // control is a temporary wrapper of the sender, valid for the call only.
  virtual LRESULT OnNotify(int, CONTROL &, LPARAM) { return 0; }
  virtual LRESULT OnScroll(int, CONTROL &, int) { return 0; }
  virtual LRESULT OnKey(KEYRECORD *) { return 0; }
  virtual LRESULT OnImeMessage(UINT, WPARAM, LPARAM) { return 0; }
  virtual LRESULT OnTimer(UINT_PTR) { return 0; }
  virtual LRESULT OnMove() { return 0; }
  virtual LRESULT OnSize() { return 0; }
  virtual LRESULT OnSizing(RECT *, int) { return 0; }
  virtual LRESULT OnShow() { return 0; }
  virtual LRESULT OnHide() { return 0; }
  virtual LRESULT OnSetFocus() { return 0; }
  virtual LRESULT OnKillFocus() { return 0; }
  virtual LRESULT OnMinimize() { return 0; }
  virtual LRESULT OnRestore() { return 0; }
  // flags: the key flags of the message, or the wheel steps (positive away from the user) for WM_MOUSEWHEEL.
  virtual LRESULT OnMouse(UINT, int, int, int) { return 0; }
  virtual LRESULT OnDropFiles(int, STRINGARRAY &) { return 0; }
  virtual LRESULT OnNcPaint() { return 0; }
  virtual LRESULT OnClose() { return 0; }
  virtual LRESULT OnDestroy() { return 0; }
  virtual LRESULT OnUserMessage(UINT, WPARAM, LPARAM) { return 0; }
  virtual LRESULT OnPaint();
  virtual LRESULT OnHelp();
  virtual LRESULT OnEndSession();

  BOOL IsValid() const;
  BOOL SetText(const char *text);
  BOOL SetText(const wchar_t *text);
  STRING GetText() const;
  BOOL Show(BOOL show);
  BOOL IsMinimized() const;
  BOOL IsMaximized() const;
  BOOL Enable(BOOL enable);
  BOOL IsEnabled() const;
  HWND SetFocus();
  BOOL Invalidate(const RECT *rect, BOOL erase);
  BOOL IsChildStyle() const;
  void AddStyle(DWORD bits);
  void RemoveStyle(DWORD bits);
  // Screen coordinates, or the parent's client coordinates for a child; the work area for no window.
  RECT GetRect() const;
  RECT GetClientRect() const;
  // width or height -1 keeps the current size.
  BOOL Move(int x, int y, int width, int height);
  BOOL SetRect(const RECT &rect);
  // Centres on reference (NULL or invisible: the work area), kept on the desktop.
  void CenterWindow(HWND reference);
  // after NULL: topbottom -1 bottom, else top; after given: topbottom must be +1, placed behind after.
  BOOL SetZOrder(int topbottom, HWND after);
  WINDOW GetParent() const;
  WINDOW GetOwner() const;
  WINDOW GetTopLevel() const;
  BOOL SetForeground(BOOL force);
  STRING GetClassName() const;
  // t1 -1: the class alone; otherwise the low four style bits must also be t1, t2 or t3.
  BOOL IsClass(const char *name, int t1 = -1, int t2 = -1, int t3 = -1) const;
  BOOL IsPushButton() const;
  BOOL IsDropdownList() const;
  BOOL IsDropdownCombo() const;
  // The id of the child that received the focus, or 0.
  int FocusFirstControl();
  static RECT GetDesktopRect();

  // The window procedures' view: the system window that now belongs to this object, or is gone.
  void Adopt(HWND handle) { hWnd = handle; }
  void Detach() { hWnd = nullptr; }

protected:
  // The result of a message nobody handled.
  virtual LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);
  void Attach(HWND handle);

  BOOL AutoDestroy = FALSE;

private:
  LRESULT DispatchMessageToOperation(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DispatchCommand(WPARAM wParam, LPARAM lParam);
  LRESULT DispatchNotify(const NMHDR *header);
  LRESULT DispatchScroll(WPARAM wParam, LPARAM lParam);
  LRESULT DispatchKey(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DispatchMouse(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DispatchDropFiles(HDROP drop);
};

class DIALOG : public WINDOW {
public:
  // Creates a modeless dialog from template id of module (NULL: the language module); id 0 creates nothing.
  DIALOG(int templateid, HWND parent, HMODULE module);
  ~DIALOG() override;

  LRESULT OnButton(int id) override;
  LRESULT OnClose() override;

  // The dialog message filter: which messages reach MsgProc.
  virtual LRESULT DlgProc(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG *) { return FALSE; }
  virtual BOOL IsDialogMessage(HWND dialog, MSG *msg);
  virtual LRESULT OnEndModal(WPARAM) { return 0; }
  // Runs the dialog modally (visible: it is shown already) and returns its result.
  virtual int Process(BOOL visible);
  virtual int RunModalLoop();
  // Posts WM_ENDMODAL with result; the loop ends once every message queued before it is handled.
  virtual BOOL EndDialog(int result);
  // Records the end request of a dispatched WM_ENDMODAL, whichever loop dispatched it.
  void RequestEnd(int result);
  // TRUE when the dialog has a Cancel button and it is disabled: Escape and closing are then ignored.
  BOOL IsCancelDisabled() const;

  static INT_PTR CALLBACK DialogProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

protected:
  LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  static INT_PTR RouteDialogMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT InitDialogResult();
  int EndOnQuit(BOOL got, const MSG &msg);
  void HandleModalMessage(HWND self, MSG &msg);
  LRESULT FilterMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  static BOOL IsDisabledButtonCommand(WPARAM wParam, LPARAM lParam);

  BOOL EndRequested = FALSE;
  int EndResult = 0;
};

// Dispatches up to count pending messages of the calling thread; count minus the number dispatched.
int WinProcessMessages(int count);
// Waits for handle up to timeout ms while dispatching the thread's messages; 1 when it was signalled.
int WinWaitForSingleObject(HANDLE handle, int timeout);
// Makes the waits of the system layer that keep windows alive pump through WinProcessMessages;
// every framework window does this when it is created.
void WinInstallMessagePump();
// Reports a C++ exception that a window or dialog procedure caught before it could unwind through the
// system's code; procedure names the trampoline.
void WinReportEscapedException(const char *procedure, UINT msg);

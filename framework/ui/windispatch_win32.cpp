// The one dispatcher: turns each window message into the call of a virtual operation of WINDOW.
#include <windows.h>

#include <windowsx.h>

#include "framework/app/orlix.h"
#include "framework/ui/wincontrols_win32.h"
#include "framework/ui/windows_win32.h"
#include "framework/ui/winkeys.h"

namespace {

#define WINDOW_CMD_MENU 0
#define WINDOW_CMD_ACCELERATOR 1

// User messages WM_USER+1 to WM_USER+256 go to OnUserMessage, except WM_QUERYID, which the
// dispatcher answers itself.
BOOL IsUserMessage(UINT msg) { return msg >= WM_USER + 1 && msg <= WM_USER + 256 && msg != WM_QUERYID; }

// WMSZ_* edge of WM_SIZING as a mask of the moving edges.
int SizingEdgeMask(WPARAM edge) {
  // Corners set two bits: WMSZ_TOPLEFT gives WINDOW_EDGE_TOP | WINDOW_EDGE_LEFT. Unknown codes
  // give 0.
  switch (edge) {
  case WMSZ_LEFT:
    return WINDOW_EDGE_LEFT;
  case WMSZ_RIGHT:
    return WINDOW_EDGE_RIGHT;
  case WMSZ_TOP:
    return WINDOW_EDGE_TOP;
  case WMSZ_TOPLEFT:
    return WINDOW_EDGE_TOP | WINDOW_EDGE_LEFT;
  case WMSZ_TOPRIGHT:
    return WINDOW_EDGE_TOP | WINDOW_EDGE_RIGHT;
  case WMSZ_BOTTOM:
    return WINDOW_EDGE_BOTTOM;
  case WMSZ_BOTTOMLEFT:
    return WINDOW_EDGE_BOTTOM | WINDOW_EDGE_LEFT;
  case WMSZ_BOTTOMRIGHT:
    return WINDOW_EDGE_BOTTOM | WINDOW_EDGE_RIGHT;
  default:
    return 0;
  }
}

} // namespace

LRESULT WINDOW::MsgProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result =
      IsUserMessage(msg) ? OnUserMessage(msg, wParam, lParam) : DispatchMessageToOperation(msg, wParam, lParam);
  // A zero from an operation counts as not handled and falls through to DefWindowProcA, so a
  // handler cannot both act and suppress the default processing by returning 0.
  return result ? result : DefaultProc(msg, wParam, lParam);
}

LRESULT WINDOW::DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

LRESULT WINDOW::DispatchMessageToOperation(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
  case WM_CREATE:
    // A real WM_CREATE carries a CREATESTRUCT pointer. It only posts WM_DEFERREDCREATE, so
    // OnCreate runs from the queue after window creation has returned. The re-sent message with
    // lParam 0 then reaches OnCreate.
    if (lParam == 0)
      return OnCreate();
    PostMessageA(hWnd, WM_DEFERREDCREATE, 0, 0);
    return 0;
  case WM_DEFERREDCREATE:
    // This goes through MsgProc rather than OnCreate directly, so a zero result still gets the
    // default WM_CREATE processing.
    MsgProc(WM_CREATE, 0, 0);
    return 0;
  case WM_DESTROY: {
    LRESULT result = OnDestroy();
    HookProc = nullptr;
    return result;
  }
  case WM_MOVE:
    return OnMove();
  case WM_SETFOCUS:
    return OnSetFocus();
  case WM_KILLFOCUS:
    return OnKillFocus();
  case WM_PAINT:
    return OnPaint();
  case WM_CLOSE:
    return OnClose();
  case WM_NCPAINT:
    return OnNcPaint();
  case WM_HELP:
    return OnHelp();
  case WM_TIMER:
    return OnTimer(wParam);
  case WM_SIZE:
    // A restore reaches both OnRestore and OnSize. A minimize reaches only OnMinimize.
    if (wParam == SIZE_MINIMIZED)
      return OnMinimize();
    if (wParam == SIZE_RESTORED)
      OnRestore();
    return OnSize();
  case WM_ACTIVATE:
    return LOWORD(wParam) == WA_INACTIVE ? OnDeactivate() : OnActivate();
  case WM_SHOWWINDOW:
    return wParam ? OnShow() : OnHide();
  case WM_ENDSESSION:
    // wParam FALSE means the session is not ending after all, so nothing is reported.
    return wParam ? OnEndSession() : 0;
  case WM_QUERYENDSESSION:
  case WM_ERASEBKGND:
    // A nonzero answer skips DefWindowProcA: the end of the session is agreed to, and the
    // background counts as erased, so the system does not erase it.
    return 1;
  case WM_INPUTLANGCHANGE:
  case WM_IME_STARTCOMPOSITION:
  case WM_IME_COMPOSITION:
    return OnImeMessage(msg, wParam, lParam);
  case WM_KEYDOWN:
  case WM_KEYUP:
  case WM_CHAR:
  case WM_SYSKEYDOWN:
  case WM_SYSKEYUP:
  case WM_SYSCHAR:
  case WM_IME_CHAR:
    return DispatchKey(msg, wParam, lParam);
  case WM_COMMAND:
    return DispatchCommand(wParam, lParam);
  case WM_NOTIFY:
    return lParam ? DispatchNotify(reinterpret_cast<const NMHDR *>(lParam)) : 0;
  case WM_HSCROLL:
  case WM_VSCROLL:
    return DispatchScroll(wParam, lParam);
  case WM_SIZING:
    // lParam is the drag rectangle, which OnSizing may change in place.
    return OnSizing(reinterpret_cast<RECT *>(lParam), SizingEdgeMask(wParam));
  case WM_DROPFILES:
    return DispatchDropFiles(reinterpret_cast<HDROP>(wParam));
  case WM_QUERYID:
    // wParam points to the caller's int that receives this window's id. A null pointer just
    // returns 0.
    if (wParam)
      *reinterpret_cast<int *>(wParam) = Id;
    return 0;
  default:
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSEWHEEL) ? DispatchMouse(msg, wParam, lParam) : 0;
  }
}

LRESULT WINDOW::DispatchCommand(WPARAM wParam, LPARAM lParam) {
  int code = HIWORD(wParam);
  // A menu (code 0) or an accelerator (code 1) sends no control.
  if ((code == WINDOW_CMD_MENU || code == WINDOW_CMD_ACCELERATOR) && lParam == 0)
    return OnMenuCommand(LOWORD(wParam));
  // lParam is the sending control's window; id -1 wraps that handle as it is.
  CONTROL control(reinterpret_cast<HWND>(lParam), -1);
  // Help ids go to OnHelp. Other push buttons go to OnButton, and only if that returns 0 to
  // OnNotify with code 0. Clicks on other buttons, such as check boxes, reach OnNotify with
  // BN_CLICKED in the loop below.
  if (code == BN_CLICKED && control.IsPushButton()) {
    int id = LOWORD(wParam);
    if (id == WINDOW_IDHELP || id == WINDOW_IDHELP_ALT)
      return OnHelp();
    LRESULT result = OnButton(id);
    return result ? result : OnNotify(0, control, 0);
  }
  // Only these codes reach OnNotify. EN_SETFOCUS, for example, returns 0 and goes to default
  // processing.
  static const int NOTIFIED[] = {BN_CLICKED,    LBN_SELCHANGE, LBN_DBLCLK, LBN_SETFOCUS,
                                 LBN_KILLFOCUS, EN_KILLFOCUS,  EN_CHANGE};
  for (int notified : NOTIFIED)
    if (code == notified)
      return OnNotify(code, control, 0);
  return 0;
}

LRESULT WINDOW::DispatchNotify(const NMHDR *header) {
  CONTROL control(header->hwndFrom, -1);
  int code = static_cast<int>(header->code);
  // List views forward four codes with 0. A column click passes its subitem, and a key press
  // passes the whole notification record.
  if (control.IsClass("SysListView32")) {
    static const int FORWARDED[] = {static_cast<int>(NM_DBLCLK), static_cast<int>(NM_RETURN),
                                    static_cast<int>(NM_RCLICK), static_cast<int>(LVN_ITEMCHANGED)};
    for (int forwarded : FORWARDED)
      if (code == forwarded)
        return OnNotify(code, control, 0);
    if (code == static_cast<int>(LVN_COLUMNCLICK)) {
      const NMLISTVIEW *pnm = reinterpret_cast<const NMLISTVIEW *>(header);
      ORLIX_ASSERT_TEXT(pnm->iItem == -1, "pnm->iItem==-1", nullptr);
      return OnNotify(code, control, pnm->iSubItem);
    }
    if (code == static_cast<int>(LVN_KEYDOWN))
      return OnNotify(code, control, reinterpret_cast<LPARAM>(header));
    return 0;
  }
  if (control.IsClass("SysTabControl32")) {
    if (code == static_cast<int>(TCN_SELCHANGE))
      return OnNotify(code, control, 0);
    return code == static_cast<int>(TCN_SELCHANGING) ? 1 : 0;
  }
  if (control.IsClass("SysTreeView32"))
    return code == static_cast<int>(TVN_SELCHANGEDA) ? OnNotify(code, control, 0) : 0;
  if (code == static_cast<int>(UDN_DELTAPOS)) {
    const NMUPDOWN *updown = reinterpret_cast<const NMUPDOWN *>(header);
    // Passes the position the up-down control would move to: iPos 5 with iDelta -1 gives 4.
    return OnNotify(code, control, updown->iPos + updown->iDelta);
  }
  if (code == static_cast<int>(TTN_NEEDTEXTA))
    return OnNotify(code, control, reinterpret_cast<LPARAM>(header));
  return 0;
}

LRESULT WINDOW::DispatchScroll(WPARAM wParam, LPARAM lParam) {
  int code = LOWORD(wParam);
  // The high word is meaningful only for the thumb codes.
  int position = HIWORD(wParam);
  CONTROL scrollbar(reinterpret_cast<HWND>(lParam), -1);
  int minimum = 0, maximum = 100;
  // lParam 0 means the window's own scroll bar rather than a control. In that case, or if the
  // range cannot be read, the range 0..100 is assumed.
  if (lParam && !GetScrollRange(scrollbar.Hwnd(), SB_CTL, &minimum, &maximum)) {
    minimum = 0;
    maximum = 100;
  }
  if (code == SB_ENDSCROLL)
    return 0;
  // Jumps to an end become thumb positions at that end: in a range 0..50, SB_BOTTOM arrives as
  // SB_THUMBPOSITION with 50.
  if (code == SB_TOP || code == SB_BOTTOM) {
    position = code == SB_TOP ? minimum : maximum;
    code = SB_THUMBPOSITION;
  }
  return OnScroll(code, scrollbar, position);
}

LRESULT WINDOW::DispatchKey(UINT msg, WPARAM wParam, LPARAM lParam) {
  KEYRECORD record = {};
  // Only messages that KEYBOARD turns into a key record reach OnKey. The others fall to default
  // processing.
  if (!KEYBOARD::Get().HandleKeyboardMsg(msg, wParam, lParam, &record))
    return 0;
  return OnKey(&record);
}

LRESULT WINDOW::DispatchMouse(UINT msg, WPARAM wParam, LPARAM lParam) {
  int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  if (msg != WM_MOUSEWHEEL)
    return msg <= WM_MBUTTONDBLCLK ? OnMouse(msg, x, y, static_cast<int>(wParam)) : 0;
  POINT point = {x, y};
  // Wheel coordinates arrive in screen coordinates and are converted to the client area.
  ScreenToClient(hWnd, &point);
  // The delta is counted in notches: 240 gives 2 and -120 gives -1, while a partial delta under
  // 120 gives 0.
  return OnMouse(msg, point.x, point.y, GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
}

void WinReportEscapedException(const char *procedure, UINT msg) {
  STRING info;
  // For example "MsgProc message 0x0111", with the message as at least four hex digits.
  info.Format("%s message 0x%04x", procedure, msg);
  LOGIT("WINDOW::%s caught an exception for message 0x%04x\n", procedure, msg);
  ORLIX_ASSERT_TEXT(FALSE, "no exception", info.Ptr());
}

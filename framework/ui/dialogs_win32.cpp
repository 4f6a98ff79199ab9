// DIALOG: creation from a template of the language module, the message filter and the modal loop.
#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/ui/helpfile_win32.h"
#include "framework/ui/wincontrols_win32.h"
#include "framework/ui/windows_win32.h"
#include "framework/ui/winkeys.h"

namespace {

// The marker a template carries in a hidden static 800 when it sets its own initial focus.
const int DIALOG_IDMARKER = 800;
const char DIALOG_NOFOCUSMARKER[] = "WM_INITDIALOG:RC=0";

BOOL ReachesMsgProc(UINT msg) {
  static const UINT FORWARDED[] = {WM_DESTROY,    WM_MOVE,       WM_SIZE,     WM_SETFOCUS, WM_KILLFOCUS, WM_CLOSE,
                                   WM_ENDSESSION, WM_SHOWWINDOW, WM_NOTIFY,   WM_HELP,     WM_KEYDOWN,   WM_KEYUP,
                                   WM_CHAR,       WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR,  WM_COMMAND,   WM_TIMER,
                                   WM_HSCROLL,    WM_VSCROLL,    WM_SIZING,   WM_QUERYID};
  if (msg >= WM_USER + 1 && msg <= WM_USER + 256)
    return TRUE;
  for (UINT forwarded : FORWARDED)
    if (msg == forwarded)
      return TRUE;
  return FALSE;
}

// The dialog manager takes these results as they are; for all other messages the procedure only says
// "handled", and the result itself is read from DWLP_MSGRESULT.
BOOL IsDirectResult(UINT msg) {
  return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_INITDIALOG || msg == WM_COMPAREITEM ||
         msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON;
}

INT_PTR DialogResult(HWND hwnd, UINT msg, LRESULT result) {
  if (result == 0 || IsDirectResult(msg))
    return result;
  SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
  return TRUE;
}

// Hot keys work in every dialog, whichever control has the focus.
BOOL IsHotKeyFor(HWND dialog, const MSG &msg) {
  return (msg.hwnd == dialog || IsChild(dialog, msg.hwnd)) && LogHotKey(msg.message, msg.wParam);
}

} // namespace

DIALOG::DIALOG(int templateid, HWND parent, HMODULE module) {
  if (templateid == 0)
    return;
  WinInstallMessagePump();
  Id = templateid;
  HMODULE resources = module ? module : static_cast<HMODULE>(OSYS::GetResourceModule());
  CreateDialogParamA(resources, MAKEINTRESOURCEA(templateid), parent, DialogProcedure, reinterpret_cast<LPARAM>(this));
  AutoDestroy = TRUE;
  if (!ORLIX_CHECK(this->hWnd, STRING(templateid).Ptr()))
    return;
  if (!IsChildStyle()) {
    CenterWindow(WINDOW(parent).GetTopLevel().Hwnd());
    return; // a top-level window's id slot holds its menu: WM_QUERYID answers for it instead
  }
  if (GetWindowLongPtrA(hWnd, GWL_ID) == 0)
    SetWindowLongPtrA(hWnd, GWL_ID, templateid);
}

DIALOG::~DIALOG() {
  if (hWnd && IsWindow(hWnd))
    Destroy();
}

// No C++ exception may unwind through the system's dialog code that called the procedure.
INT_PTR CALLBACK DIALOG::DialogProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  try {
    return RouteDialogMessage(hwnd, msg, wParam, lParam);
  } catch (...) {
    WinReportEscapedException("DialogProcedure", msg);
    return 0;
  }
}

INT_PTR DIALOG::RouteDialogMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG && lParam) {
    DIALOG *created = reinterpret_cast<DIALOG *>(lParam);
    created->hWnd = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, lParam);
    PostMessageA(hwnd, WM_DEFERREDCREATE, 0, 0);
  }
  DIALOG *dialog = reinterpret_cast<DIALOG *>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!dialog)
    return 0;
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    dialog->hWnd = nullptr;
    return 0;
  }
  if (msg == WM_ENDMODAL)
    dialog->RequestEnd(static_cast<int>(wParam));
  LRESULT hooked = dialog->HookProc ? dialog->HookProc(hwnd, msg, wParam, lParam) : 0;
  LogHotKey(msg, wParam);
  if (msg == WM_DESTROY)
    dialog->FilterMessage(WM_DESTROY, wParam, lParam);
  return DialogResult(hwnd, msg, hooked ? hooked : dialog->DlgProc(msg, wParam, lParam));
}

LRESULT DIALOG::DlgProc(UINT msg, WPARAM wParam, LPARAM lParam) { return FilterMessage(msg, wParam, lParam); }

LRESULT DIALOG::FilterMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    if (lParam)
      return InitDialogResult();
    OnCreate();
    return 1;
  }
  if (msg == WM_DEFERREDCREATE)
    return DlgProc(WM_INITDIALOG, 0, 0);
  if (msg == WM_COMMAND && IsDisabledButtonCommand(wParam, lParam)) {
    LOGIT("DIALOG::DlgProc %d ignores command %d of a disabled or hidden button\n", Id, LOWORD(wParam));
    return 1;
  }
  return ReachesMsgProc(msg) ? MsgProc(msg, wParam, lParam) : 0;
}

LRESULT DIALOG::InitDialogResult() {
  HWND marker = GetDlgItem(hWnd, DIALOG_IDMARKER);
  char text[128] = "";
  if (marker)
    GetWindowTextA(marker, text, sizeof(text));
  return marker && lstrcmpA(text, DIALOG_NOFOCUSMARKER) == 0 ? 0 : 1;
}

// The dialog manager does its own default processing of what the dialog leaves unhandled.
LRESULT DIALOG::DefaultProc(UINT, WPARAM, LPARAM) { return 0; }

LRESULT DIALOG::OnButton(int id) {
  EndDialog(id == IDCANCEL ? 0 : id);
  return 1;
}

// A child dialog, such as a wizard's page, is a part of its parent: a multiline edit control's Escape asks
// the edit's dialog to close, and only the parent can.
LRESULT DIALOG::OnClose() {
  if (IsChildStyle()) {
    LOGIT("DIALOG::OnClose %d hands closing to its parent\n", Id);
    PostMessageA(::GetParent(hWnd), WM_CLOSE, 0, 0);
    return 1;
  }
  if (!IsCancelDisabled())
    EndDialog(0);
  return 1;
}

// The system's dialog manager sends Cancel on Escape and on the close box even while the button is disabled.
BOOL DIALOG::IsCancelDisabled() const {
  HWND cancel = GetDlgItem(hWnd, IDCANCEL);
  return cancel && !IsWindowEnabled(cancel);
}

// A person cannot press a disabled or hidden button; the keyboard's Escape and Enter still report one.
BOOL DIALOG::IsDisabledButtonCommand(WPARAM wParam, LPARAM lParam) {
  CONTROL sender(reinterpret_cast<HWND>(lParam), -1);
  if (HIWORD(wParam) != BN_CLICKED || !lParam || !sender.IsPushButton())
    return FALSE;
  return !sender.IsEnabled() || !(GetWindowLongA(sender.Hwnd(), GWL_STYLE) & WS_VISIBLE);
}

BOOL DIALOG::IsDialogMessage(HWND dialog, MSG *msg) { return ::IsDialogMessageA(dialog, msg); }

BOOL DIALOG::EndDialog(int result) { return PostMessageA(hWnd, WM_ENDMODAL, static_cast<WPARAM>(result), 0); }

void DIALOG::RequestEnd(int result) {
  EndRequested = TRUE;
  EndResult = result;
}

// Whichever loop dispatched the end request (this one, a pump inside a push action or a message box's
// own loop), this loop sees it after that message.
int DIALOG::RunModalLoop() {
  HWND self = hWnd;
  MSG msg;
  while (!EndRequested) {
    if (!IsWindow(self)) {
      LOGIT("DIALOG::RunModalLoop dialog %d destroyed while modal\n", Id);
      return 0;
    }
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0)
      return EndOnQuit(got, msg);
    HandleModalMessage(self, msg);
  }
  EndRequested = FALSE;
  OnEndModal(static_cast<WPARAM>(EndResult));
  return EndResult;
}

void DIALOG::HandleModalMessage(HWND self, MSG &msg) {
  if (PreTranslateMessage(&msg) || IsHotKeyFor(self, msg))
    return;
  BOOL controltab = msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0;
  if (controltab)
    msg.hwnd = self;
  else if (msg.message != WM_ENDMODAL && IsDialogMessage(self, &msg))
    return;
  if (HELPFILE::Get().PreTranslate(&msg))
    return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

// A quit request ends the dialog as cancelled and stays queued for the loop that waits for it.
int DIALOG::EndOnQuit(BOOL got, const MSG &msg) {
  LOGIT("DIALOG::RunModalLoop ends on %s\n", got == 0 ? "WM_QUIT" : "a failed GetMessage");
  if (got == 0)
    PostQuitMessage(static_cast<int>(msg.wParam));
  return 0;
}

int DIALOG::Process(BOOL visible) {
  WINDOW owner = GetOwner();
  HWND parent = ::GetParent(hWnd);
  BOOL disabled = owner.IsValid() && (!IsChildStyle() || owner.Hwnd() != parent);
  BOOL ownerenabled = owner.IsEnabled();
  if (disabled)
    owner.Enable(FALSE);
  if (!visible) {
    Show(TRUE);
    SetForeground(FALSE);
  }
  int result = RunModalLoop();
  if (disabled)
    owner.Enable(ownerenabled);
  if (!visible)
    Show(FALSE);
  return result;
}

// Child controls: creation in place or at a rectangle, check state, edit fields and the progress bar.
#include "framework/ui/wincontrols_win32.h"

#include "framework/app/orlix.h"

// When parent has no item id, GetDlgItem yields a null handle, so the wrapper then holds no
// window.
CONTROL::CONTROL(HWND parent, int id) : WINDOW(id == -1 ? parent : GetDlgItem(parent, id)) {}

CONTROL::CONTROL(HWND parent, int id, const char *classname, DWORD style, int x, int y, int width, int height,
                 const char *text, DWORD exstyle) {
  // Turns place and size into a rectangle for Create, which turns it back into a size: x 10, y 20,
  // width 100, height 30 give {10, 20, 110, 50}.
  RECT rect = {x, y, x + width, y + height};
  Create(parent, id, classname, style, rect, text, exstyle);
}

CONTROL::CONTROL(HWND parent, int id, const char *classname, DWORD style, int placeholderid, const char *text,
                 DWORD exstyle) {
  // The placeholder's rectangle is read before the new control exists and before the placeholder
  // is destroyed.
  CONTROL placeholder(parent, placeholderid);
  Create(parent, id, classname, style, placeholder.GetRect(), text, exstyle);
  // If creation failed, the placeholder stays in the dialog.
  if (!hWnd)
    return;
  // Places the new control next to the placeholder in the z-order, which dialogs also use as tab
  // order; this has to happen while the placeholder's handle is still valid.
  SetZOrder(+1, placeholder.Hwnd());
  placeholder.Destroy();
  // Looking id up again must now find this control and not another item with the same id.
  ORLIX_ASSERT_TEXT(CONTROL(parent, id).Hwnd() == this->hWnd, "CONTROL(hwndparent, id).Hwnd()==this->hWnd", nullptr);
}

void CONTROL::Create(HWND parent, int id, const char *classname, DWORD style, const RECT &rect, const char *text,
                     DWORD exstyle) {
  LOGIT("CONTROL::CONTROL %p, %d, %s, %s, %lx, %lx\n", static_cast<void *>(parent), id, classname,
        StringCheckNull(text, "CONTROL text"), style, exstyle);
  LOGIT("CONTROL::CONTROL %d\n", IsWindow(parent));
  // WS_CHILD is always added; for a child window the menu argument carries the control id.
  hWnd = CreateWindowExA(exstyle, classname, text, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                         nullptr);
  ORLIX_ASSERT(this->hWnd, nullptr);
  Id = id;
  AutoDestroy = TRUE;
  // Copies the parent's font so the control matches its dialog; a parent answering WM_GETFONT with
  // null leaves the control's own font.
  TakeParentFont(parent);
}

void CONTROL::TakeParentFont(HWND parent) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(parent, WM_GETFONT, 0, 0));
  if (font && hWnd)
    SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

int CONTROL::GetCheck() const { return static_cast<int>(SendMessageA(hWnd, BM_GETCHECK, 0, 0)); }

void CONTROL::SetCheck(int state) {
  SendMessageA(hWnd, BM_SETCHECK, static_cast<WPARAM>(state), 0);
  // The notification goes out even when the state did not change, so the parent's click handling
  // runs the same way as for the user.
  SendMessageA(::GetParent(hWnd), WM_COMMAND, MAKEWPARAM(Id, BN_CLICKED), reinterpret_cast<LPARAM>(hWnd));
}

void ENTRYFIELD::LimitText(int n) { SendMessageA(hWnd, EM_LIMITTEXT, static_cast<WPARAM>(n), 0); }

void ENTRYFIELD::SetSel(int start, int end) {
  SendMessageA(hWnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

PROGRESSBAR::PROGRESSBAR(HWND parent, int id, int x, int y, int width, int height)
    : CONTROL(parent, id, PROGRESS_CLASSA, WS_CHILD | WS_VISIBLE, x, y, width, height, "", 0) {
  SetRange(100);
}

// PBM_SETRANGE packs both limits into 16-bit words of lParam, so max must fit in a WORD.
void PROGRESSBAR::SetRange(int max) { SendMessageA(hWnd, PBM_SETRANGE, 0, MAKELPARAM(0, max)); }

void PROGRESSBAR::SetPos(int pos) { SendMessageA(hWnd, PBM_SETPOS, static_cast<WPARAM>(pos), 0); }

// List boxes and combo boxes behind one interface: contents, selection and entry texts.
#include <vector>

#include "framework/app/orlix.h"
#include "framework/ui/wincontrols_win32.h"
#include "framework/ui/wintext_win32.h"

// IsListBox is decided once from the window class, and every call routed through Send picks the
// list-box or the combo-box message by it.
LISTCONTROL::LISTCONTROL(HWND parent, int id) : CONTROL(parent, id), IsListBox(IsClass("ListBox")) {}

LISTCONTROL::LISTCONTROL(HWND parent, int id, const char *classname, DWORD style, int placeholderid, const char *text,
                         DWORD exstyle)
    : CONTROL(parent, id, classname, style, placeholderid, text, exstyle), IsListBox(IsClass("ListBox")) {}

LISTBOX::LISTBOX(HWND parent, int id, DWORD extrastyle, int placeholderid)
    : LISTCONTROL(parent, id, "ListBox", extrastyle | WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY,
                  placeholderid, "LISTBOX", WS_EX_CLIENTEDGE) {}

DROPDOWNLIST::DROPDOWNLIST(HWND parent, int id) : LISTCONTROL(parent, id) {
  ORLIX_ASSERT(this->IsDropdownList() || !this->IsValid(), nullptr);
}

DROPDOWNCOMBO::DROPDOWNCOMBO(HWND parent, int id) : LISTCONTROL(parent, id) {
  ORLIX_ASSERT(this->IsDropdownCombo() || !this->IsValid(), nullptr);
}

LRESULT LISTCONTROL::Send(UINT listmsg, UINT combomsg, WPARAM wParam, LPARAM lParam) const {
  return SendMessageA(hWnd, IsListBox ? listmsg : combomsg, wParam, lParam);
}

BOOL LISTCONTROL::IsMultipleSelection() const {
  // Only list boxes can carry several selections; a combo box always counts as single selection.
  return IsListBox && (GetWindowLongA(hWnd, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

BOOL LISTCONTROL::IsOwnerDrawn() const { return (GetWindowLongA(hWnd, GWL_STYLE) & LBS_OWNERDRAWFIXED) != 0; }

void LISTCONTROL::ResetContent() { Send(LB_RESETCONTENT, CB_RESETCONTENT, 0, 0); }

// Owner-drawn controls get the pointer itself as the item; other texts are converted to UTF-16 and
// added through AddStringW.
LRESULT LISTCONTROL::AddString(const char *text) {
  if (IsOwnerDrawn())
    return Send(LB_ADDSTRING, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  return AddStringW(WinWideText(text).Ptr());
}

LRESULT LISTCONTROL::AddStringW(const wchar_t *text) {
  return SendMessageW(hWnd, IsListBox ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// Returns the index of the n-th selected item, or -1. With single selection only n 0 answers;
// otherwise at most 256 selections are read, so with items 3 and 7 selected n 1 gives 7 and n 2
// gives -1.
int LISTCONTROL::GetSelection(int n) const {
  if (!IsMultipleSelection())
    return n == 0 ? static_cast<int>(Send(LB_GETCURSEL, CB_GETCURSEL, 0, 0)) : -1;
  int selected[256];
  LRESULT count = SendMessageA(hWnd, LB_GETSELITEMS, 256, reinterpret_cast<LPARAM>(selected));
  if (count == LB_ERR || n < 0 || n >= count)
    return -1;
  return selected[n];
}

// With single selection, select FALSE clears the selection whatever the index.
void LISTCONTROL::SetSelection(int index, BOOL select) {
  if (IsMultipleSelection())
    SendMessageA(hWnd, LB_SETSEL, static_cast<WPARAM>(select), index);
  else
    Send(LB_SETCURSEL, CB_SETCURSEL, static_cast<WPARAM>(select ? index : -1), 0);
  // The parent is told as if the user had changed the selection; LBN_SELCHANGE and CBN_SELCHANGE
  // share the value 1, so combo boxes are served too.
  SendMessageA(::GetParent(hWnd), WM_COMMAND, MAKEWPARAM(Id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hWnd));
}

// Index -1 takes the first selected item; an error length such as LB_ERR gives an empty text, and
// the buffer holds one more byte for the terminator.
STRING LISTCONTROL::GetItemText(int index) const {
  STRING text("");
  if (index == -1)
    index = GetSelection(0);
  if (index < 0)
    return text;
  LRESULT length = Send(LB_GETTEXTLEN, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0)
    return text;
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  Send(LB_GETTEXT, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  return STRING(buffer.data());
}

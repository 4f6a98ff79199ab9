// Child controls: wrappers around dialog items and controls the program creates itself.
#pragma once

#include "framework/ui/windows_win32.h"

#include <commctrl.h>

class CONTROL : public WINDOW {
public:
  // Creates a child control at the given place; the object owns it.
  CONTROL(HWND parent, int id, const char *classname, DWORD style, int x, int y, int width, int height,
          const char *text, DWORD exstyle);
  // Wraps item id of parent; id -1 wraps parent itself.
  CONTROL(HWND parent, int id);
  // Creates a control in place of the placeholder item, taking its rectangle and tab position.
  CONTROL(HWND parent, int id, const char *classname, DWORD style, int placeholderid, const char *text, DWORD exstyle);

  int GetCheck() const;
  // The caption before + path + after, with folders from the path's middle left out where the whole would
  // not fit the control's width (the start and the last folder stay readable).
  void SetPathCaption(const STRING &before, const STRING &path, const STRING &after);
  // Also tells the parent, as a click would (BN_CLICKED), whether the state changed or not.
  void SetCheck(int state);

private:
  void Create(HWND parent, int id, const char *classname, DWORD style, const RECT &rect, const char *text,
              DWORD exstyle);
  void TakeParentFont(HWND parent);
};

class CHECKBOX : public CONTROL {
public:
  CHECKBOX(HWND parent, int id) : CONTROL(parent, id) {}
};

class RADIOBUTTON : public CONTROL {
public:
  RADIOBUTTON(HWND parent, int id) : CONTROL(parent, id) {}
};

class ENTRYFIELD : public CONTROL {
public:
  ENTRYFIELD(HWND parent, int id) : CONTROL(parent, id) {}
  void LimitText(int n);
  // (0, -1) selects all.
  void SetSel(int start, int end);
};

class SCROLLBAR : public CONTROL {
public:
  SCROLLBAR(HWND parent, int id) : CONTROL(parent, id) {}
};

class PROGRESSBAR : public CONTROL {
public:
  // Creates the bar with the range 0..100.
  PROGRESSBAR(HWND parent, int id, int x, int y, int width, int height);
  void SetRange(int max);
  void SetPos(int pos);
};

// A list box or a combo box behind one interface.
class LISTCONTROL : public CONTROL {
public:
  LISTCONTROL(HWND parent, int id);
  LISTCONTROL(HWND parent, int id, const char *classname, DWORD style, int placeholderid, const char *text,
              DWORD exstyle);

  void ResetContent();
  // Owner-drawn lists keep the pointer itself as item data: the caller keeps the text alive.
  LRESULT AddString(const char *text);
  LRESULT AddStringW(const wchar_t *text);
  // The n-th selected index (n > 0 only for multiple-selection lists); -1 for none.
  int GetSelection(int n) const;
  // Selects (or clears) index and tells the parent, as a user's choice would (LBN_SELCHANGE).
  void SetSelection(int index, BOOL select);
  // index -1: the selected entry; an empty text when there is none.
  STRING GetItemText(int index) const;

protected:
  BOOL IsListBox;

private:
  BOOL IsMultipleSelection() const;
  BOOL IsOwnerDrawn() const;
  LRESULT Send(UINT listmsg, UINT combomsg, WPARAM wParam, LPARAM lParam) const;
};

class LISTBOX : public LISTCONTROL {
public:
  LISTBOX(HWND parent, int id) : LISTCONTROL(parent, id) {}
  // Creates a list box in place of the placeholder item.
  LISTBOX(HWND parent, int id, DWORD extrastyle, int placeholderid);
};

class DROPDOWNLIST : public LISTCONTROL {
public:
  DROPDOWNLIST(HWND parent, int id);
};

class DROPDOWNCOMBO : public LISTCONTROL {
public:
  DROPDOWNCOMBO(HWND parent, int id);
};

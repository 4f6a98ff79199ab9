// List and push items: the selected index of a list, and actions attached to buttons.
#include "framework/app/orlix.h"
#include "framework/os/osys_process.h"
#include "framework/text/stringarray.h"
#include "framework/ui/datadialogitems.h"
#include "framework/ui/folderbrowser_win32.h"
#include "framework/ui/wincontrols_win32.h"

namespace {

// A static control drawn as a black or gray rectangle stands in for a list box that is created in
// its place; SS_TYPEMASK selects the static's type bits.
BOOL IsListPlaceholder(const CONTROL &control) {
  LONG type = GetWindowLongA(control.Hwnd(), GWL_STYLE) & 0x1F;
  return control.IsClass("Static") && (type == SS_BLACKRECT || type == SS_GRAYRECT);
}

} // namespace

LISTITEMBASE::~LISTITEMBASE() = default;

BOOL LISTITEMBASE::AttachList(HWND dialog) {
  // A list made from a placeholder by an earlier Put stays: dropping the wrapper would destroy it.
  if (pList && pList->IsValid() && GetParent(pList->Hwnd()) == dialog)
    return TRUE;
  // A wrapper left from another dialog, or one that is no longer valid, is dropped before the
  // control under Id is classified again.
  pList.reset();
  CONTROL control(dialog, Id);
  // A placeholder is checked first, then a list box, a dropdown list and a dropdown combo; any
  // other control leaves pList empty, and the assertion reports the Id.
  if (IsListPlaceholder(control))
    pList = std::make_unique<LISTBOX>(dialog, Id, 0, Id);
  else if (control.IsClass("ListBox"))
    pList = std::make_unique<LISTBOX>(dialog, Id);
  else if (control.IsDropdownList())
    pList = std::make_unique<DROPDOWNLIST>(dialog, Id);
  else if (control.IsDropdownCombo())
    pList = std::make_unique<DROPDOWNCOMBO>(dialog, Id);
  BOOL valid = pList && pList->IsValid();
  ORLIX_ASSERT_TEXT(valid, "this->pList->IsValid()", STRING(Id).Ptr());
  return valid;
}

void LISTITEMBASE::Get(HWND dialog) {
  LISTCONTROL list(dialog, Id);
  if (!list.IsValid())
    return;
  // When nothing is selected, both the text value and StoreNumber receive -1.
  int index = list.GetSelection(0);
  if (pValue)
    *pValue = STRING(index < 0 ? -1 : index);
  StoreNumber(index < 0 ? -1 : index);
}

void LISTITEM::Put(HWND dialog) {
  if (!AttachList(dialog))
    return;
  // With Entries, the list's content is rebuilt on every Put; without Entries, the strings already
  // in the list stay.
  if (Entries) {
    pList->ResetContent();
    for (int i = 0; i < Entries->Count(); i++)
      pList->AddString(Entries->Get(i)->Ptr());
  }
  // -1 clears: selecting index -1 of a multiple-selection list would select every entry.
  int index = pValue ? pValue->ToInt() : -1;
  // A value of "2" selects the third entry.
  pList->SetSelection(index, index >= 0);
}

PUSHITEM::PUSHITEM(int id, STRING *value, PUSHCALLBACK callback, void *userdata, int actionvalue)
    : DATAITEM(id, value), Callback(callback), UserData(userdata), Value(actionvalue) {}

void PUSHITEM::Put(HWND dialog) {
  // The callback works on Parameter, not on the variable; Get copies it back only when GetAll
  // stores, so a cancelled box discards changes made by the action.
  Dialog = dialog;
  Parameter = pValue ? *pValue : STRING();
}

void PUSHITEM::Get(HWND) {
  if (pValue)
    *pValue = Parameter;
}

void PUSHITEM::Push() {
  // Push does nothing unless Magic still holds PUSHITEM_MAGIC and a callback is set.
  if (!ORLIX_CHECK_TEXT(this->Magic == PUSHITEM_MAGIC, "this->Magic==0x50555348", nullptr) || !Callback)
    return;
  Callback(UserData, Value, Dialog, &Parameter);
}

void PushRunProgram(void *, int, HWND dialog, STRING *parameter) { OSYS::ShellOpen(dialog, parameter->Ptr()); }

void PushBrowseForFolder(void *userdata, int value, HWND dialog, STRING *parameter) {
  // The field is named by the action value when it is non-zero, and otherwise by the id carried in
  // userdata; for example, value 0 and userdata 1003 give field 1003.
  int fieldid = value ? value : static_cast<int>(reinterpret_cast<intptr_t>(userdata));
  CONTROL field(dialog, fieldid);
  // The browser's title is the first "|" separated token of the parameter.
  STRING title = parameter->Token(0, "|", TOKEN_NOTNULL);
  STRING chosen;
  BrowseForFolder(chosen, dialog, title.Ptr(), field.GetText().Ptr(), 0);
  // A cancelled browser returns an empty text, which leaves the field unchanged.
  if (!chosen.IsEmpty())
    field.SetText(chosen.Ptr());
}

// Dialog items: moving variables into their controls and back.
#include "framework/ui/datadialogitems.h"

#include <stdlib.h>
#include <string.h>

#include <vector>

#include "framework/app/orlix.h"
#include "framework/text/stringarray.h"
#include "framework/ui/wincontrols_win32.h"
#include "framework/ui/wintext_win32.h"

void DATAITEM::StoreNumber(int number) {
  if (!pData)
    return;
  // The integer target is written only when its length is 4; any other length is reported and left
  // alone.
  if (ORLIX_CHECK_TEXT(this->pDataLength == 4, "this->pDataLength==4", nullptr))
    *static_cast<int *>(pData) = number;
}

ENTRYITEM::ENTRYITEM(int id, STRING *value, int maxlength) : DATAITEM(id, value), MaxLength(maxlength), Wide(FALSE) {}

ENTRYITEM::ENTRYITEM(int id, WSTRING *value, int maxlength) : DATAITEM(id, nullptr), MaxLength(maxlength), Wide(TRUE) {
  pValueW = value;
}

ENTRYITEM::~ENTRYITEM() = default;

void ENTRYITEM::Put(HWND dialog) {
  // Wrapped anew at every Put: a page's dialog may be created more than once.
  pEntry = std::make_unique<ENTRYFIELD>(dialog, Id);
  if (!ORLIX_CHECK_TEXT(this->pEntry->IsValid(), "this->pEntry->IsValid()", STRING(Id).Ptr()))
    return;
  if (GetWindowLongA(pEntry->Hwnd(), GWL_STYLE) & ES_MULTILINE)
    pEntry->AddStyle(ES_AUTOHSCROLL);
  pEntry->LimitText(MaxLength);
  if (Wide)
    pEntry->SetText(pValueW ? pValueW->Ptr() : L"");
  else
    pEntry->SetText(pValue ? pValue->Ptr() : "");
  // Sends the parent the notice an edit field sends when its text changes, so the parent reacts to
  // the new value as it would to typing.
  SendMessageA(GetParent(pEntry->Hwnd()), WM_COMMAND, MAKEWPARAM(Id, EN_CHANGE),
               reinterpret_cast<LPARAM>(pEntry->Hwnd()));
  pEntry->SetSel(0, -1);
}

void ENTRYITEM::Get(HWND dialog) {
  ENTRYFIELD entry(dialog, Id);
  if (!entry.IsValid())
    return;
  int length = GetWindowTextLengthW(entry.Hwnd());
  // Room for length characters plus the terminator; a zero or negative length still leaves one
  // element, so the buffer holds an empty text.
  std::vector<wchar_t> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
  GetWindowTextW(entry.Hwnd(), buffer.data(), length + 1);
  WSTRING wide(buffer.data());
  STRING text = WinNarrowText(wide.Ptr());
  // A wide item stores the wide text and any other the narrow one; the data target is filled
  // either way.
  if (Wide && pValueW)
    *pValueW = wide;
  else if (pValue)
    *pValue = text;
  StoreInBuffer(text, wide);
}

// The buffer receives the text cut to its size, always terminated.
void ENTRYITEM::StoreInBuffer(const STRING &text, const WSTRING &wide) {
  if (!pData || pDataLength <= 0)
    return;
  if (Wide) {
    wchar_t *buffer = static_cast<wchar_t *>(pData);
    memset(buffer, 0, static_cast<size_t>(pDataLength) * sizeof(wchar_t));
    // pDataLength counts characters; at most pDataLength - 1 are copied into the zeroed buffer, so
    // "hello" with length 4 gives "hel" and a terminator.
    wcsncpy(buffer, wide.Ptr(), static_cast<size_t>(pDataLength) - 1);
  } else {
    char *buffer = static_cast<char *>(pData);
    memset(buffer, 0, static_cast<size_t>(pDataLength));
    strncpy(buffer, text.Ptr(), static_cast<size_t>(pDataLength) - 1);
  }
}

RADIOITEM::~RADIOITEM() = default;

void RADIOITEM::Put(HWND dialog) {
  pRadio = std::make_unique<RADIOBUTTON>(dialog, Id);
  if (!ORLIX_CHECK_TEXT(this->pRadio->IsValid(), "this->pRadio->IsValid()", STRING(Id).Ptr()))
    return;
  // Checked only when the variable, read as a number, equals the button's value; a null variable
  // leaves the button unchecked.
  pRadio->SetCheck(pValue && pValue->ToInt() == Value ? BST_CHECKED : BST_UNCHECKED);
}

void RADIOITEM::Get(HWND dialog) {
  RADIOBUTTON radio(dialog, Id);
  // Only the checked button of a group writes, so its unchecked siblings leave the variable to it.
  if (!radio.IsValid() || radio.GetCheck() != BST_CHECKED)
    return;
  if (pValue)
    *pValue = STRING(Value);
  StoreNumber(Value);
}

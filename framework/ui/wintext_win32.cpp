// Text conversions for window functions, through the code-page tables of UNICODE like every other text.
#include "framework/ui/wintext_win32.h"

WSTRING WinWideText(const char *text, int codepage) {
  if (!text)
    return WSTRING(L"");
  return WSTRING(text, -1, codepage);
}

STRING WinNarrowText(const wchar_t *text, int length, int codepage) {
  if (!text || length == 0)
    return STRING("");
  return STRING(text, length, codepage);
}

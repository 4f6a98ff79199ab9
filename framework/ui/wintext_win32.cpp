// Text conversions for window functions, through the system's code-page tables.
#include "framework/ui/wintext_win32.h"

#include <windows.h>

#include <vector>

WSTRING WinWideText(const char *text, int codepage) {
  if (!text || !*text)
    return WSTRING(L"");
  int length = MultiByteToWideChar(static_cast<UINT>(codepage), 0, text, -1, nullptr, 0);
  if (length <= 0)
    return WSTRING(L"");
  std::vector<wchar_t> wide(static_cast<size_t>(length));
  MultiByteToWideChar(static_cast<UINT>(codepage), 0, text, -1, wide.data(), length);
  return WSTRING(wide.data());
}

STRING WinNarrowText(const wchar_t *text, int length, int codepage) {
  STRING result("");
  if (!text || length == 0)
    return result;
  int bytes = WideCharToMultiByte(static_cast<UINT>(codepage), 0, text, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0)
    return result;
  std::vector<char> narrow(static_cast<size_t>(bytes) + 1, '\0');
  WideCharToMultiByte(static_cast<UINT>(codepage), 0, text, length, narrow.data(), bytes, nullptr, nullptr);
  result.Make(length < 0 ? bytes - 1 : bytes, narrow.data());
  result.SetCodePage(codepage);
  return result;
}

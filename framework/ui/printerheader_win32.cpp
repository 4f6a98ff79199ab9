// PRINTER's page header: three texts with placeholders, in a small sans-serif font above the text.
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/text/unicode.h"
#include "framework/ui/printer_win32.h"

namespace {

// A text from the system's 8-bit functions, which answer in the system's code page.
WSTRING SystemText(const STRING &text) { return WSTRING(text.IsNull() ? "" : text.Ptr(), -1, UNICODE_CPSYSTEM); }

WSTRING ExpandHeaderText(const WSTRING &text, int page) {
  WSTRING expanded(text);
  if (expanded.Pos(L"%") < 0)
    return expanded;
  wchar_t number[16];
  wsprintfW(number, L"%d", page);
  expanded.Replace(L"%USERNAME%", SystemText(OSYS::GetUserName()).Ptr());
  expanded.Replace(L"%COMPUTERNAME%", SystemText(OSYS::GetComputerName()).Ptr());
  expanded.Replace(L"%DATE%", SystemText(OSYS::GetDateString()).Ptr());
  expanded.Replace(L"%TIME%", SystemText(OSYS::GetTimeString()).Ptr());
  expanded.Replace(L"%PAGE%", number);
  return expanded;
}

} // namespace

void PRINTER::PrintHeader() {
  HDC dc = hDC.Get();
  SelectObject(dc, hFont.Get());
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  OWNEDFONT font(CreateFontW(metrics.tmHeight * 8 / 10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Arial"));
  if (!font.IsValid()) {
    AssertionReport(FALSE, "hfont", __FILE__, __LINE__, nullptr, FALSE);
    return;
  }
  HGDIOBJ previous = SelectObject(dc, font.Get());
  int x = GetDeviceCaps(dc, LOGPIXELSX);
  // The centre text sits 3 mm left of the middle, the right one 8 mm inside the right margin.
  DrawHeaderText(HeaderLeft, Margins.left, TA_LEFT);
  DrawHeaderText(HeaderCenter, (Margins.left + Margins.right) / 2 - x * 30 / 254, TA_CENTER);
  DrawHeaderText(HeaderRight, Margins.right - x * 80 / 254, TA_RIGHT);
  SelectObject(dc, previous);
}

void PRINTER::DrawHeaderText(const WSTRING &text, int x, UINT align) {
  if (text.IsNull() || text.Length() == 0)
    return;
  HDC dc = hDC.Get();
  WSTRING expanded = ExpandHeaderText(text, PageCount);
  // 8 mm below the top of the printable area.
  int y = GetDeviceCaps(dc, LOGPIXELSY) * 80 / 254;
  SetTextAlign(dc, align);
  TextOutW(dc, x, y, expanded.Ptr(), expanded.Length());
}

// PRINTER: the print dialog, the document and its pages, and the layout of text in character cells.
#include "framework/ui/printer_win32.h"

#include <commdlg.h>
#include <wchar.h>

#include "framework/app/orlix.h"
#include "framework/ui/windows_win32.h"
#include "framework/ui/windraw_win32.h"
#include "framework/ui/wintext_win32.h"

namespace {

// Reports a broken calling order and tells whether the operation may go on.
BOOL Holds(BOOL condition, const char *text, int line) {
  AssertionReport(condition, text, __FILE__, line, nullptr, FALSE);
  return condition;
}

// mm millimetres in device units of a device with dots per inch.
int MillimetresToDots(int mm, int dots) { return mm * dots * 10 / 254; }

// The user's choice in the print dialog, into the caller's variables that are given.
void ReturnChoice(const PRINTDLGA &dialog, int *from, int *to, int current, int *copies, BOOL *selectiononly) {
  BOOL selection = (dialog.Flags & PD_SELECTION) != 0;
  if (from && to) {
    if (!selection) {
      *from = dialog.nFromPage;
      *to = dialog.nToPage;
    } else if (Holds(current != -1, "current != -1", __LINE__))
      *from = *to = current;
  }
  if (selectiononly)
    *selectiononly = selection;
  if (copies)
    *copies = dialog.nCopies;
}

// Cells drawn by one call; longer runs are drawn in several calls.
const int RUNCHUNK = 256;

} // namespace

void SPOOLERTRAITS::Close(TYPE value) { ClosePrinter(value); }

PRINTER::PRINTER()
    : Margins{0, 0, 0, 0}, CharSize{0, 0}, CodePage(STRING_CODEPAGE_DEFAULT), Position{0, 0}, FirstPage(TRUE),
      NoAutoCR(FALSE), TabSize(8), PageCount(0) {}

PRINTER::~PRINTER() = default;

BOOL PRINTER::PrinterDialog(const WINDOW *owner, int *from, int *to, int current, int *copies, BOOL usedefault,
                            BOOL setupdialog, BOOL *selectiononly) {
  MUTEXLOCK lock(Lock);
  Holds(!hDC.IsValid(), "!this->hDC", __LINE__);
  Holds(!hFont.IsValid(), "!this->hFont", __LINE__);
  LOGIT("PRINTER::PrinterDialog\n");
  NoAutoCR = FALSE;
  Margins = RECT{0, 0, 0, 0};

  PRINTDLGA dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner ? owner->Hwnd() : nullptr;
  dialog.Flags = PD_RETURNDC | (usedefault ? PD_RETURNDEFAULT : 0) | (setupdialog ? PD_PRINTSETUP : 0);
  if (from && to) {
    dialog.nFromPage = dialog.nMinPage = static_cast<WORD>(*from);
    dialog.nToPage = dialog.nMaxPage = static_cast<WORD>(*to);
  }
  if (copies)
    dialog.nCopies = static_cast<WORD>(*copies);
  // The system hands out the default printer only to a request without a device mode of its own.
  if (usedefault)
    hDevMode.Reset();
  dialog.hDevMode = hDevMode.Get();
  PrintDlgA(&dialog);
  // The dialog may have replaced the device mode it was given, and then freed the old one itself.
  hDevMode.Release();
  hDevMode.Reset(dialog.hDevMode);
  OWNEDGLOBAL devnames(dialog.hDevNames);

  BOOL obtained = dialog.hDC != nullptr;
  if (obtained) {
    hDC.Reset(dialog.hDC);
    FirstPage = TRUE;
    ReturnChoice(dialog, from, to, current, copies, selectiononly);
  }
  LOGIT("PRINTER::PrinterDialog returns %d\n", obtained ? 1 : 0);
  return obtained;
}

BOOL PRINTER::OpenDirect(const char *printername) {
  MUTEXLOCK lock(Lock);
  HANDLE printer = nullptr;
  BOOL opened =
      OpenPrinterA(const_cast<char *>(StringCheckNull(printername, "PRINTER::OpenDirect")), &printer, nullptr);
  hDirect.Reset(opened ? printer : nullptr);
  LOGIT("PRINTER::OpenDirect '%s' returns %d\n", StringCheckNull(printername, "PRINTER::OpenDirect"), opened);
  return opened;
}

void PRINTER::SetFont(const char *facename, int size, BOOL bold, BOOL italic, BOOL fixedpitch, int codepage) {
  MUTEXLOCK lock(Lock);
  if (hDirect.IsValid() || !Holds(hDC.IsValid(), "this->hDC", __LINE__))
    return;
  LOGFONTW record =
      FontRecord(facename, size * GetDeviceCaps(hDC.Get(), LOGPIXELSY) / 72, bold, italic, fixedpitch, codepage);
  CodePage = codepage;
  OWNEDFONT font(CreateFontIndirectW(&record));
  if (!Holds(font.IsValid(), "this->hFont", __LINE__))
    return;
  // The new font is selected before the old one goes, which must not be deleted while selected.
  SelectObject(hDC.Get(), font.Get());
  hFont = static_cast<OWNEDFONT &&>(font);
}

void PRINTER::SetMargins(int left, int top, int right, int bottom) {
  MUTEXLOCK lock(Lock);
  LOGIT("PRINTER::SetMargins hdc= %p, hdirect= %p\n", hDC.Get(), hDirect.Get());
  if (hDirect.IsValid() || !Holds(hDC.IsValid(), "this->hDC", __LINE__))
    return;
  int x = GetDeviceCaps(hDC.Get(), LOGPIXELSX);
  int y = GetDeviceCaps(hDC.Get(), LOGPIXELSY);
  Margins.left = MillimetresToDots(left, x);
  Margins.top = MillimetresToDots(top, y);
  Margins.right = GetDeviceCaps(hDC.Get(), HORZRES) - MillimetresToDots(right, x);
  Margins.bottom = GetDeviceCaps(hDC.Get(), VERTRES) - MillimetresToDots(bottom, y);
  LOGIT("PRINTER::SetMargins done\n");
}

void PRINTER::SetHeader(const WSTRING &left, const WSTRING &center, const WSTRING &right) {
  MUTEXLOCK lock(Lock);
  HeaderLeft = left;
  HeaderCenter = center;
  HeaderRight = right;
}

int PRINTER::StartDoc(const wchar_t *docname, BOOL noautocr) {
  MUTEXLOCK lock(Lock);
  docname = StringCheckNullWide(docname, "PRINTER::StartDoc");
  LOGIT("PRINTER::StartDoc %s hdc= %p, hdirect= %p\n", STRING(WSTRING(docname)).Ptr(), hDC.Get(), hDirect.Get());
  FirstPage = TRUE;
  PageCount = 0;
  // Text waits for the first page, which measures the cell.
  CharSize = SIZE{0, 0};
  NoAutoCR = noautocr;
  HeaderLeft = HeaderCenter = HeaderRight = WSTRING(L"");
  if (hDirect.IsValid())
    return StartDirect(docname);
  DOCINFOW info = {};
  info.cbSize = sizeof(info);
  info.lpszDocName = docname;
  int result = ::StartDocW(hDC.Get(), &info);
  LOGIT("PRINTER::StartDoc done\n");
  return result;
}

int PRINTER::StartDoc(const char *docname, BOOL noautocr) {
  return StartDoc(WinWideText(StringCheckNull(docname, "PRINTER::StartDoc"), CodePage).Ptr(), noautocr);
}

int PRINTER::NewPage() {
  MUTEXLOCK lock(Lock);
  LOGIT("PRINTER::NewPage hdc= %p, hdirect= %p\n", hDC.Get(), hDirect.Get());
  if (hDirect.IsValid())
    return NewDirectPage();
  if (!Holds(hDC.IsValid(), "this->hDC", __LINE__))
    return 0;
  HDC dc = hDC.Get();
  if (!FirstPage)
    ::EndPage(dc);
  int result = ::StartPage(dc);
  if (result > 0) {
    PageCount++;
    SetMapMode(dc, MM_TEXT);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    PrintHeader();
    SetTextAlign(dc, TA_UPDATECP);
    // Some drivers reset the context's objects with each page.
    SelectObject(dc, hFont.Get());
    GetTextExtentPoint32W(dc, L"X", 1, &CharSize);
    Position = POINT{Margins.left, Margins.top};
    LOGIT("PRINTER::NewPage for page #%d done\n", PageCount);
  }
  FirstPage = FALSE;
  LOGIT("PRINTER::NewPage done, ok= %d\n", result);
  return result;
}

int PRINTER::WriteText(const wchar_t *text, int length) {
  text = StringCheckNullWide(text, "PRINTER::WriteText");
  if (length < 0)
    length = static_cast<int>(wcslen(text));
  MUTEXLOCK lock(Lock);
  LOGIT("PRINTER::WriteText %d bytes hdc= %p, hdirect= %p\n", length, hDC.Get(), hDirect.Get());
  if (hDirect.IsValid())
    WriteDirect(text, length);
  else if (Holds(hDC.IsValid(), "this->hDC", __LINE__) &&
           Holds(Margins.bottom > 0, "this->Margins.bottom>0", __LINE__) &&
           Holds(CharSize.cx > 0, "!this->FirstPage", __LINE__)) {
    int i = 0;
    while (i < length) {
      int end = i;
      while (end < length && text[end] >= 32)
        end++;
      if (end > i) {
        WriteRun(text + i, end - i);
        i = end;
        continue;
      }
      ControlCharacter(text[i++]);
      BreakPageAtBottom();
    }
    BreakPageAtBottom();
  }
  LOGIT("PRINTER::WriteText %d bytes done, ok= %d\n", length, 1);
  return 1;
}

int PRINTER::WriteText(const char *text, int length) {
  text = StringCheckNull(text, "PRINTER::WriteText");
  WSTRING wide(text, length, CodePage);
  return WriteText(wide.Ptr(), wide.Length());
}

void PRINTER::EndDoc() {
  MUTEXLOCK lock(Lock);
  LOGIT("PRINTER::EndDoc hdc= %p, hdirect= %p\n", hDC.Get(), hDirect.Get());
  if (hDirect.IsValid())
    EndDirect();
  else if (hDC.IsValid()) {
    ::EndPage(hDC.Get());
    int result = ::EndDoc(hDC.Get());
    LOGIT("PRINTER::EndDoc EndDoc returned %d\n", result);
    // Without its font the next document can start with a new dialog.
    hDC.Reset();
    hFont.Reset();
  }
  LOGIT("PRINTER::EndDoc done\n");
}

void PRINTER::WriteRun(const wchar_t *text, int count) {
  while (count > 0) {
    int width = CharSize.cx;
    if (Position.x + width * count < Margins.right) {
      DrawRun(text, count);
      return;
    }
    int fit = (Margins.right - Position.x) / width;
    if (fit < 0)
      fit = 0;
    // At the left margin at least one character goes out, so that paper narrower than its margins
    // still ends the document.
    if (fit == 0 && Position.x <= Margins.left)
      fit = 1;
    DrawRun(text, fit);
    text += fit;
    count -= fit;
    if (count > 0)
      WriteText("\r\n", 2);
  }
}

// Each character sits in its own cell whatever the font's own widths, so that the layout is the one
// computed from the cell size even where the printer substitutes a proportional font.
void PRINTER::DrawRun(const wchar_t *text, int count) {
  INT cells[RUNCHUNK];
  for (int i = 0; i < RUNCHUNK; i++)
    cells[i] = CharSize.cx;
  for (int done = 0; done < count; done += RUNCHUNK) {
    int n = count - done < RUNCHUNK ? count - done : RUNCHUNK;
    MoveToEx(hDC.Get(), Position.x, Position.y, nullptr);
    ExtTextOutW(hDC.Get(), 0, 0, 0, nullptr, text + done, static_cast<UINT>(n), cells);
    Position.x += n * CharSize.cx;
  }
}

void PRINTER::ControlCharacter(wchar_t c) {
  int width = CharSize.cx;
  switch (c) {
  case 8:
    if (Position.x - width >= Margins.left)
      Position.x -= width;
    break;
  case 9:
    Position.x = Margins.left + ((Position.x - Margins.left) / width / TabSize + 1) * TabSize * width;
    break;
  case 10:
    Position.y += CharSize.cy;
    if (!NoAutoCR)
      Position.x = Margins.left;
    break;
  case 12:
    NewPage();
    break;
  case 13:
    Position.x = Margins.left;
    break;
  default:
    break;
  }
}

void PRINTER::BreakPageAtBottom() {
  if (Position.y >= Margins.bottom)
    NewPage();
}

// PRINTER's direct mode: the document goes to the spooler as raw 8-bit text, for printers that print
// plain text themselves.
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/ui/printer_win32.h"
#include "framework/ui/wintext_win32.h"

int PRINTER::StartDirect(const wchar_t *docname) {
  DOC_INFO_1W info = {};
  info.pDocName = const_cast<wchar_t *>(docname);
  info.pDatatype = const_cast<wchar_t *>(L"RAW");
  int result = static_cast<int>(StartDocPrinterW(hDirect.Get(), 1, reinterpret_cast<BYTE *>(&info)));
  LOGIT("PRINTER::StartDoc raw, StartDocPrinter returned %d\n", result);
  return result;
}

// Raw text has no pages of its own: a form feed in the text is the printer's business.
int PRINTER::NewDirectPage() {
  if (!FirstPage) {
    AssertionReport(FALSE, "this->FirstPage", __FILE__, __LINE__, nullptr, FALSE);
    return 0;
  }
  int result = StartPagePrinter(hDirect.Get()) ? 1 : 0;
  LOGIT("PRINTER::NewPage raw StartPagePrinter returned %d\n", result);
  if (result)
    PageCount++;
  FirstPage = FALSE;
  return result;
}

void PRINTER::WriteDirect(const wchar_t *text, int length) {
  STRING bytes = WinNarrowText(text, length, CodePage);
  DWORD written = 0;
  if (!WritePrinter(hDirect.Get(), const_cast<char *>(bytes.Ptr()), static_cast<DWORD>(bytes.Length()), &written))
    LOGIT("PRINTER::WriteText raw, WritePrinter failed: %s\n", OSYS::GetLastErrorString().Ptr());
}

void PRINTER::EndDirect() {
  EndPagePrinter(hDirect.Get());
  EndDocPrinter(hDirect.Get());
  hDirect.Reset();
}

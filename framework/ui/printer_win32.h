// PRINTER: plain text on a Windows printer, laid out in fixed character cells with wrapping at the right
// margin, tab stops, page breaks and an optional three-part page header.
#pragma once

#include <windows.h>

#include "framework/os/owned.h"
#include "framework/os/semaphores.h"
#include "framework/text/strings.h"

class WINDOW;

// Movable memory handed out by GlobalAlloc, such as the print dialog's device mode.
struct GLOBALTRAITS {
  typedef HGLOBAL TYPE;
  static TYPE Empty() { return nullptr; }
  static bool IsValid(TYPE value) { return value != nullptr; }
  static void Close(TYPE value) { GlobalFree(value); }
};
typedef OWNED<GLOBALTRAITS> OWNEDGLOBAL;

// A spooler printer handle from OpenPrinter.
struct SPOOLERTRAITS {
  typedef HANDLE TYPE;
  static TYPE Empty() { return nullptr; }
  static bool IsValid(TYPE value) { return value != nullptr; }
  static void Close(TYPE value);
};
typedef OWNED<SPOOLERTRAITS> OWNEDSPOOLER;

// One document at a time: PrinterDialog, SetFont, SetMargins, StartDoc, NewPage, WriteText (any number
// of times), EndDoc. Every operation holds the object's re-entrant lock, so one PRINTER may be driven
// from several threads. Internal misuse (an operation out of order) raises an assertion report and
// continues.
class PRINTER {
public:
  PRINTER();
  // Keeps a running document unended: the caller ends what it starts.
  ~PRINTER();
  PRINTER(const PRINTER &) = delete;
  PRINTER &operator=(const PRINTER &) = delete;

  // Lets the user choose a printer (or takes the default one without a dialog) and obtains its device
  // context. from/to (both or neither) preset the page range and receive the chosen range, or the
  // current page twice when the user chose the selection; copies and selectiononly receive the user's
  // choice. The device mode chosen is kept for the next dialog. FALSE when the user cancelled or no
  // context was obtained; the pointers are not touched then.
  BOOL PrinterDialog(const WINDOW *owner, int *from, int *to, int current, int *copies, BOOL usedefault,
                     BOOL setupdialog, BOOL *selectiononly);
  // Sends the documents of this object to the named printer's spooler as raw bytes, with no dialog,
  // fonts or margins: for printers that print plain text themselves. FALSE when it cannot be opened.
  BOOL OpenDirect(const char *printername);

  // The text font: size in points of the printer, the code page of 8-bit texts and the font's
  // character set. Needs the device context.
  void SetFont(const char *facename, int size, BOOL bold, BOOL italic, BOOL fixedpitch, int codepage);
  // The printable frame, each side in millimetres from the edge of the printable area.
  void SetMargins(int left, int top, int right, int bottom);
  // Texts printed at the top of every page from the next NewPage on, left, centred and right;
  // "%PAGE%", "%DATE%", "%TIME%", "%USERNAME%" and "%COMPUTERNAME%" are replaced. Empty texts print
  // nothing. StartDoc empties them.
  void SetHeader(const WSTRING &left, const WSTRING &center, const WSTRING &right);

  // Starts a document; with noautocr a line feed only moves down. The system's StartDoc result
  // (a positive job id, or 0 and below on failure).
  int StartDoc(const wchar_t *docname, BOOL noautocr);
  int StartDoc(const char *docname, BOOL noautocr);
  // Ends the current page (unless none was started) and starts the next; the system's StartPage result.
  int NewPage();
  // Lays out length characters (-1: up to the terminator); always 1.
  int WriteText(const wchar_t *text, int length = -1);
  // The same for 8-bit text in the font's code page.
  int WriteText(const char *text, int length = -1);
  // Ends the page and the document and releases the device context and the font, so that the next
  // document starts with a new dialog.
  void EndDoc();

  // The layout state, for callers that report how many pages went out.
  int GetPageCount() const { return PageCount; }
  SIZE GetCharSize() const { return CharSize; }
  POINT GetPosition() const { return Position; }
  RECT GetMargins() const { return Margins; }
  HDC GetDeviceContext() const { return hDC.Get(); }

private:
  int StartDirect(const wchar_t *docname);
  int NewDirectPage();
  void WriteDirect(const wchar_t *text, int length);
  void EndDirect();
  void PrintHeader();
  void DrawHeaderText(const WSTRING &text, int x, UINT align);
  void DrawRun(const wchar_t *text, int count);
  void WriteRun(const wchar_t *text, int count);
  void ControlCharacter(wchar_t c);
  void BreakPageAtBottom();

  MUTEXSEM Lock;
  OWNEDSPOOLER hDirect;
  OWNEDGLOBAL hDevMode;
  // The font goes after the context it may be selected into.
  OWNEDFONT hFont;
  OWNEDDC hDC;
  RECT Margins;
  SIZE CharSize;
  int CodePage;
  POINT Position;
  BOOL FirstPage;
  BOOL NoAutoCR;
  int TabSize;
  int PageCount;
  WSTRING HeaderLeft;
  WSTRING HeaderCenter;
  WSTRING HeaderRight;
};

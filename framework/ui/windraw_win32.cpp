// Message-text layout and screen fonts.
#include "framework/ui/windraw_win32.h"

#include <string.h>

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/text/unicode.h"
#include "framework/ui/wintext_win32.h"

namespace {

// The marker ends in \r because line ends are unified to \r before the text is compared with it.
const char NOWRAP_MARKER[] = "##NOWRAP##\r";

// A line break stays where paragraphs or indented lines meet.
BOOL KeepsLineBreak(const STRING &text, STRING_SIZE_T i) {
  // Callers pass i from 1 to length - 2, so both neighbours exist; a break stays when either
  // neighbour is another break (an empty line) or the next line starts with a blank or tab.
  char before = text.Ptr()[i - 1], after = text.Ptr()[i + 1];
  return before == '\r' || after == '\r' || after == ' ' || after == '\t';
}

BOOL WrapsOnThisSystem(int column, BOOL force) {
  if (force)
    return TRUE;
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExA(&version);
  // Without force, wrapping happens only on major versions below 5 and with a column other than
  // -1.
  return version.dwMajorVersion < 5 && column != -1;
}

} // namespace

STRING FormatMessageText(const char *text, int column, BOOL force) {
  STRING source(StringCheckNull(text, "FormatMessageText"));
  // \r\n is replaced first, so each pair becomes one \r instead of two.
  source.Replace("\r\n", "\r", 1);
  source.Replace("\n", "\r", 1);
  STRING_SIZE_T markerlength = static_cast<STRING_SIZE_T>(strlen(NOWRAP_MARKER));
  if (source.Left(markerlength) == NOWRAP_MARKER)
    return source.Mid(markerlength);
  STRING_SIZE_T length = source.Length();
  if (length < 2)
    return source;
  BOOL wrap = WrapsOnThisSystem(column, force);
  STRING result("");
  // The first and last characters are copied unchanged; texts shorter than two characters have
  // already been returned as they are.
  result.Append(source.Ptr(), 1);
  int counter = 1;
  for (STRING_SIZE_T i = 1; i < length - 1; i++) {
    char c = source.Ptr()[i];
    // Example: "one\rtwo" becomes "one two", "one \rtwo" drops the break after the blank, and
    // "a\r\r\rb" keeps its inner breaks; a kept break resets the column counter.
    if (c == '\r' && KeepsLineBreak(source, i)) {
      counter = 0;
    } else if (c == '\r') {
      if (source.Ptr()[i - 1] == ' ')
        continue;
      c = ' ';
    }
    // With column 10, the first blank met once more than 10 characters stand on the line becomes a
    // break.
    if (c == ' ' && wrap && counter > column) {
      c = '\r';
      counter = 0;
    } else if (c != '\r') {
      counter++;
    }
    result.Append(&c, 1);
  }
  result.Append(source.Ptr() + length - 1, 1);
  return result;
}

OWNEDFONT CreateScreenFont(const char *facename, int size, BOOL bold, BOOL italic, BOOL fixedpitch, int codepage) {
  // 96 dpi is used when no display DC can be made; the braces end the DC wrapper's scope before
  // the font is built.
  int dpi = 96;
  {
    OWNEDDC hdc(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    if (ORLIX_CHECK_TEXT(hdc.IsValid(), "hdc", nullptr))
      dpi = GetDeviceCaps(hdc.Get(), LOGPIXELSY);
  }
  // Example: 10 points at 96 dpi give -MulDiv(10, 96, 72) = -13, a negative height that LOGFONT
  // reads as character height.
  LOGFONTW font = FontRecord(facename, -MulDiv(size, dpi, 72), bold, italic, fixedpitch, codepage);
  return OWNEDFONT(CreateFontIndirectW(&font));
}

LOGFONTW FontRecord(const char *facename, int height, BOOL bold, BOOL italic, BOOL fixedpitch, int codepage) {
  LOGFONTW font = {};
  font.lfHeight = height;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = italic ? 1 : 0;
  font.lfPitchAndFamily = fixedpitch ? (FIXED_PITCH | FF_MODERN) : 0;
  font.lfCharSet = static_cast<BYTE>(GetUNICODE().GetFontCharset(codepage, DEFAULT_CHARSET));
  WSTRING face = WinWideText(facename);
  // lstrcpynW copies at most LF_FACESIZE - 1 characters and always terminates, so a longer face
  // name is cut.
  lstrcpynW(font.lfFaceName, face.Ptr(), LF_FACESIZE);
  return font;
}

// Conversions between STRING and WSTRING through the code-page tables of UNICODE, one character at a time.
#include <string.h>
#include <wchar.h>

#include "framework/text/strings.h"
#include "framework/text/unicode.h"

STRING::STRING(const wchar_t *text, STRING_SIZE_T length, int codepage) : CodePage(codepage) {
  Make(-1, nullptr);
  FromWide(text, length, codepage);
}

STRING::STRING(const WSTRING &text, int codepage) : CodePage(codepage) {
  Make(-1, nullptr);
  FromWide(text.Ptr(), text.Length(), codepage);
}

// Replaces the text with one byte per UTF-16 code unit, each through FromUnicode for codepage; a
// negative length means text runs to its terminator, and a null text frees the string.
STRING &STRING::FromWide(const wchar_t *text, STRING_SIZE_T length, int codepage) {
  CodePage = codepage;
  if (text == nullptr) {
    Free();
    return *this;
  }
  if (length < 0)
    length = static_cast<STRING_SIZE_T>(wcslen(text));
  Make(length, nullptr);
  // When the buffer could not be made at that length, the string is left unconverted.
  if (Buffer == nullptr || StrLen != length)
    return *this;
  const UNICODE &tables = GetUNICODE();
  for (STRING_SIZE_T i = 0; i < length; i++)
    Buffer[i] = static_cast<char>(tables.FromUnicode(static_cast<uint16_t>(text[i]), codepage));
  return *this;
}

WSTRING::WSTRING(const char *text, STRING_SIZE_T length, int codepage) {
  text = StringCheckNull(text, "WSTRING");
  if (length < 0)
    length = static_cast<STRING_SIZE_T>(strlen(text));
  Assign(L"", 0);
  // Two bytes per character: each byte of text becomes one UTF-16 unit through ToUnicode, so the
  // length in characters is unchanged.
  Core.Make(length * 2, nullptr);
  // On a short buffer the string stays empty, as Assign left it.
  if (Core.Length() != length * 2)
    return;
  wchar_t *out = reinterpret_cast<wchar_t *>(Core.PtrAt(0));
  const UNICODE &tables = GetUNICODE();
  for (STRING_SIZE_T i = 0; i < length; i++)
    out[i] = static_cast<wchar_t>(tables.ToUnicode(static_cast<unsigned char>(text[i]), codepage));
}

WSTRING::WSTRING(const STRING &text) : WSTRING(text.Ptr(), text.Length(), text.GetCodePage()) {}

// WSTRING: UTF-16 text on the STRING core, counted in characters.
#include <string.h>
#include <wchar.h>

#include "framework/text/strings.h"

WSTRING::WSTRING() { Assign(L"", 0); }

WSTRING::WSTRING(const wchar_t *text, STRING_SIZE_T length) {
  text = StringCheckNullWide(text, "WSTRING");
  Assign(text, length < 0 ? static_cast<STRING_SIZE_T>(wcslen(text)) : length);
}

WSTRING::~WSTRING() = default;

WSTRING &WSTRING::operator=(const wchar_t *text) {
  text = StringCheckNullWide(text, "WSTRING");
  Assign(text, static_cast<STRING_SIZE_T>(wcslen(text)));
  return *this;
}

// The wide flag is set before Make, and length counts characters, so Make receives twice as many
// bytes.
void WSTRING::Assign(const wchar_t *text, STRING_SIZE_T length) {
  Core.AddFlags(STRINGFLAG_WIDE);
  Core.Make(length * 2, text);
}

const wchar_t *WSTRING::Ptr() const { return Core.IsNull() ? L"" : reinterpret_cast<const wchar_t *>(Core.Data()); }

// Returns the first position at or after start where text begins, or -1, with a negative start
// counting as 0; a match must lie wholly inside, so Pos(L"ab", 0) on "xxab" gives 2, and a search
// in an empty string finds nothing.
STRING_SIZE_T WSTRING::Pos(const wchar_t *text, STRING_SIZE_T start) const {
  text = StringCheckNullWide(text, "Pos str");
  STRING_SIZE_T length = Length();
  STRING_SIZE_T textlength = static_cast<STRING_SIZE_T>(wcslen(text));
  if (start < 0)
    start = 0;
  const wchar_t *chars = Ptr();
  for (STRING_SIZE_T pos = start; pos < length && pos + textlength <= length; pos++)
    if (wmemcmp(chars + pos, text, static_cast<size_t>(textlength)) == 0)
      return pos;
  return -1;
}

WSTRING &WSTRING::Replace(const wchar_t *from, const wchar_t *to) {
  if (from == nullptr || *from == 0)
    return *this;
  to = StringCheckNullWide(to, "Replace to");
  if (wcscmp(from, to) == 0)
    return *this;
  STRING_SIZE_T fromlength = static_cast<STRING_SIZE_T>(wcslen(from));
  STRING_SIZE_T tolength = static_cast<STRING_SIZE_T>(wcslen(to));
  // Built apart and assigned at the end, since chars points into this string's own buffer
  // throughout the loop.
  WSTRING result;
  const wchar_t *chars = Ptr();
  STRING_SIZE_T copied = 0;
  STRING_SIZE_T found;
  // Each search resumes after the last match, so inserted text is never searched again: replacing
  // "a" with "aa" in "aaa" gives "aaaaaa".
  while ((found = Pos(from, copied)) >= 0) {
    result.Core.AppendBytes(chars + copied, (found - copied) * 2);
    result.Core.AppendBytes(to, tolength * 2);
    copied = found + fromlength;
  }
  result.Core.AppendBytes(chars + copied, (Length() - copied) * 2);
  result.Core.Make(result.Core.Length(), nullptr);
  *this = result;
  return *this;
}

// STRING: the operations that change a text in place, formatting and unescaping.
#include <ctype.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "framework/app/orlix.h"
#include "framework/text/strings.h"

namespace {

// Callers check isxdigit first. Or-ing 0x20 folds 'A'..'F' onto 'a'..'f', so both 'B' and 'b' give
// 11.
int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// Decodes one escape at text[0] == '\\'; returns the bytes it used, 0 for an unknown escape.
int DecodeEscape(const char *text, char *out, const char *whole) {
  switch (text[1]) {
  case '0':
    *out = 0;
    return 2;
  case '\\':
    *out = '\\';
    return 2;
  case 'n':
    *out = '\n';
    return 2;
  case 'r':
    *out = '\r';
    return 2;
  case 't':
    *out = '\t';
    return 2;
  case 'z':
    *out = 26;
    return 2;
  case 'x':
    break;
  default:
    return 0;
  }
  // A malformed "\x" is reported and decodes to 'x', using only two bytes, so the characters after
  // it are copied as they are: "\xg1" becomes "xg1". A terminating NUL at text[2] or text[3] fails
  // isxdigit, so the scan stops there.
  if (!isxdigit(static_cast<unsigned char>(text[2]))) {
    AssertionReport(FALSE, "isxdigit(xdigit[0])", __FILE__, __LINE__, whole, FALSE);
    *out = 'x';
    return 2;
  }
  if (!isxdigit(static_cast<unsigned char>(text[3]))) {
    AssertionReport(FALSE, "isxdigit(xdigit[1])", __FILE__, __LINE__, whole, FALSE);
    *out = 'x';
    return 2;
  }
  *out = static_cast<char>(HexValue(text[2]) * 16 + HexValue(text[3]));
  return 4;
}

// Formats into buf, cut to its size; a cut text is reported.
void FormatBuffer(char (&buf)[STRING_FORMATBUFFER], const char *fmt, va_list args) {
  int rc = vsnprintf(buf, sizeof(buf), StringCheckNull(fmt, "Format"), args);
  // This keeps buf terminated on every path, whatever vsnprintf did.
  buf[sizeof(buf) - 1] = 0;
  // vsnprintf returns the length the whole text needs, so a value at or above the usable size
  // means the output may be cut. The cut text is still used after the report.
  if (rc < 0 || rc >= static_cast<int>(sizeof(buf)) - 1)
    AssertionReport(FALSE, "rc>=0 && rc<sizeof(buf)-1", __FILE__, __LINE__, nullptr, FALSE);
}

BOOL CheckHowMany(STRING_SIZE_T howmany) {
  // A negative count is reported, and the callers then return with the text unchanged.
  return ORLIX_CHECK_TEXT(howmany >= 0, "howmany>=0", nullptr);
}

} // namespace

STRING &STRING::Append(const char *text, STRING_SIZE_T length) {
  // The text standing in for NULL is as long as it is, whatever length the caller meant.
  if (text == nullptr)
    length = -1;
  text = StringCheckNull(text, "STRING::Append op1");
  if (length < 0)
    length = static_cast<STRING_SIZE_T>(strlen(text));
  // A zero length still turns a null STRING into an empty one, so Append("") always leaves a
  // non-null text.
  if (length > 0)
    BINARY::AppendBytes(text, length);
  else if (Buffer == nullptr)
    Make(0, "");
  return *this;
}

STRING &STRING::Append(const STRING &other) {
  // Appending a null STRING changes nothing, and a null this stays null. An empty other still
  // makes this empty rather than null. StrLen bytes are copied, so NUL bytes inside other carry
  // over.
  if (other.Buffer != nullptr) {
    if (Buffer == nullptr)
      Make(0, "");
    BINARY::AppendBytes(other.Buffer, other.StrLen);
  }
  return *this;
}

STRING &STRING::AppendBytes(const void *data, STRING_SIZE_T n) {
  BINARY::AppendBytes(data, n);
  return *this;
}

STRING &STRING::AppendFormatV(const char *fmt, va_list args) {
  char buf[STRING_FORMATBUFFER];
  // The appended text is limited to STRING_FORMATBUFFER - 1 bytes.
  FormatBuffer(buf, fmt, args);
  return Append(buf);
}

STRING &STRING::AppendFormat(const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // Unlike Format, this keeps the current code page.
  AppendFormatV(fmt, args);
  va_end(args);
  return *this;
}

STRING &STRING::Format(const char *fmt, ...) {
  // Formatted before the old text goes: an argument may point into it.
  char buf[STRING_FORMATBUFFER];
  va_list args;
  va_start(args, fmt);
  FormatBuffer(buf, fmt, args);
  va_end(args);
  // The old text is dropped only now, and the STRING becomes non-null even when buf is empty.
  Make(0, "");
  CodePage = STRING_CODEPAGE_DEFAULT;
  return Append(buf);
}

STRING &STRING::Insert(const char *text, STRING_SIZE_T pos) {
  // pos == StrLen appends at the end. A position outside 0..StrLen leaves the text unchanged
  // without a report.
  if (pos < 0 || pos > StrLen)
    return *this;
  // Copied first: text may point into this buffer, which the insertion changes.
  STRING insertion(StringCheckNull(text, "STRING::Insert"));
  // The tail is saved before Truncate cuts it off, then added back after the insertion.
  STRING tail = Mid(pos);
  Truncate(pos);
  Append(insertion);
  return Append(tail);
}

STRING &STRING::InsertChars(STRING_SIZE_T howmany, STRING_SIZE_T pos, char ch) {
  // pos must lie inside the text, so unlike Insert this cannot add at the end or fill an empty
  // text.
  if (!CheckHowMany(howmany) || pos < 0 || pos >= StrLen || howmany == 0)
    return *this;
  STRING_SIZE_T oldlength = StrLen;
  Make(StrLen + howmany, nullptr);
  // Make keeps the old content when given no data. If the length did not grow as asked, nothing is
  // moved.
  if (StrLen != oldlength + howmany)
    return *this;
  // "abc" with howmany 2, pos 1 and '-' moves "bc" to index 3, then fills indexes 1..2, giving
  // "a--bc".
  memmove(Buffer + pos + howmany, Buffer + pos, static_cast<size_t>(oldlength - pos));
  memset(Buffer + pos, ch, static_cast<size_t>(howmany));
  return *this;
}

STRING &STRING::Replace(const char *from, const char *to, int casesensitive) {
  if (from == nullptr || *from == 0)
    return *this;
  to = StringCheckNull(to, "Replace to");
  // When from and to are equal, the text is left as it is, so replacing a text with itself costs
  // nothing.
  if (strcmp(from, to) == 0 || Buffer == nullptr)
    return *this;
  STRING_SIZE_T fromlength = static_cast<STRING_SIZE_T>(strlen(from));
  STRING result;
  result.Make(0, "");
  STRING_SIZE_T copied = 0;
  STRING_SIZE_T found;
  // The search resumes after each replaced occurrence, so matches never overlap and a to
  // containing from is not replaced again. "aaa" with "aa" becomes "b" then "a", giving "ba". Pos
  // returns -1 once copied reaches StrLen, which ends the loop.
  while ((found = casesensitive ? Pos(from, copied) : iPos(from, copied)) >= 0) {
    result.AppendBytes(Buffer + copied, found - copied);
    result.Append(to);
    copied = found + fromlength;
  }
  result.AppendBytes(Buffer + copied, StrLen - copied);
  // The result is built apart and copied back only at the end, so every search reads the original
  // text. The code page stays as it was.
  Make(result.StrLen, result.Buffer);
  return *this;
}

STRING &STRING::Truncate(STRING_SIZE_T newlength) {
  if (!ORLIX_CHECK_TEXT(newlength >= 0, "newlength>=0", nullptr))
    return *this;
  if (Buffer == nullptr || newlength >= StrLen)
    return *this;
  // The dropped bytes are zeroed. Truncate only shortens: a newlength at or past the end changes
  // nothing.
  memset(Buffer + newlength, 0, static_cast<size_t>(StrLen - newlength));
  StrLen = newlength;
  Terminate();
  return *this;
}

STRING &STRING::CutLeft(STRING_SIZE_T howmany) { return Cut(howmany, 0); }

STRING &STRING::CutRight(STRING_SIZE_T howmany) {
  if (!CheckHowMany(howmany))
    return *this;
  // A count at or above the length empties the text but leaves it non-null.
  return Truncate(howmany >= StrLen ? 0 : StrLen - howmany);
}

STRING &STRING::Cut(STRING_SIZE_T howmany, STRING_SIZE_T pos) {
  if (!CheckHowMany(howmany) || Buffer == nullptr || pos < 0 || pos >= StrLen)
    return *this;
  // "abcdef" with Cut(2, 1) moves "def" to index 1, giving "adefef", and Truncate(4) leaves
  // "adef". A count reaching past the end just truncates at pos.
  if (howmany >= StrLen - pos)
    return Truncate(pos);
  memmove(Buffer + pos, Buffer + pos + howmany, static_cast<size_t>(StrLen - pos - howmany));
  return Truncate(StrLen - howmany);
}

STRING &STRING::Strip(char how, const char *characters) {
  char upper = static_cast<char>(toupper(static_cast<unsigned char>(how)));
  // how is read without case: 'l', 'r' or 'b'.
  if (!ORLIX_CHECK_TEXT(upper == 'L' || upper == 'R' || upper == 'B', "how=='L' || how=='R' || how=='B'", nullptr))
    return *this;
  if (Buffer == nullptr)
    return *this;
  characters = StringCheckNull(characters, "Strip characters");
  // NUL is excluded because strchr also finds a set's terminator, which would strip NUL bytes held
  // in the text.
  auto strippable = [characters](char c) { return c != 0 && strchr(characters, c) != nullptr; };
  if (upper != 'L') {
    STRING_SIZE_T end = StrLen;
    while (end > 0 && strippable(Buffer[end - 1]))
      end--;
    Truncate(end);
  }
  if (upper != 'R') {
    STRING_SIZE_T start = 0;
    while (start < StrLen && strippable(Buffer[start]))
      start++;
    CutLeft(start);
  }
  return *this;
}

STRING &STRING::ToUpper() { return ChangeCase('a', 'z', 'A' - 'a', "ToUpper"); }

STRING &STRING::ToLower() { return ChangeCase('A', 'Z', 'a' - 'A', "ToLower"); }

// Only ASCII letters change case, as in the C library's default locale.
STRING &STRING::ChangeCase(char first, char last, int shift, const char *label) {
  // The call only feeds the null-pointer policy its report. A null STRING stays null.
  StringCheckNull(Buffer, label);
  for (STRING_SIZE_T i = 0; Buffer != nullptr && i < StrLen; i++)
    if (Buffer[i] >= first && Buffer[i] <= last)
      Buffer[i] = static_cast<char>(Buffer[i] + shift);
  return *this;
}

// A null STRING gives a null result. Otherwise the result is non-null, and this STRING is not
// changed.
STRING STRING::Unescape(BOOL keepunknown) const {
  STRING result;
  if (Buffer == nullptr)
    return result;
  result.Make(0, "");
  for (STRING_SIZE_T i = 0; i < StrLen; i++) {
    // A backslash as the last byte has nothing to escape and is copied as it is.
    if (Buffer[i] != '\\' || i + 1 >= StrLen) {
      result.AppendBytes(Buffer + i, 1);
      continue;
    }
    char decoded;
    int used = DecodeEscape(Buffer + i, &decoded, Buffer);
    // With keepunknown, "\q" stays "\q". Otherwise it is reported and becomes "q".
    if (used == 0) {
      if (keepunknown)
        result.AppendBytes(Buffer + i, 2);
      else {
        AssertionReport(FALSE, "FALSE", __FILE__, __LINE__, Buffer, FALSE);
        result.AppendBytes(Buffer + i + 1, 1);
      }
      used = 2;
    } else {
      result.AppendBytes(&decoded, 1);
    }
    // The loop's own i++ supplies the last step, so i lands just after the escape.
    i += used - 1;
  }
  return result;
}

// STRING: construction, reading, comparison, searching and extraction.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "framework/app/orlix.h"
#include "framework/text/strings.h"

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

BOOL IsSeparator(char c, const char *separators) { return c != 0 && strchr(separators, c) != nullptr; }

// The accessors hand out this byte when asked for one outside the text.
char OutOfBounds;

// Each call resets the shared byte to 0, since a caller may have written through an earlier
// returned reference. A write through it changes no text.
char *ReportOutOfBounds(const char *condition, STRING_SIZE_T i, STRING_SIZE_T len, const char *buffer) {
  char info[256];
  snprintf(info, sizeof(info), "i= %d, len= %d, buf= %s", static_cast<int>(i), static_cast<int>(len),
           buffer ? buffer : "<NULL>");
  AssertionReport(FALSE, condition, __FILE__, __LINE__, info, FALSE);
  OutOfBounds = 0;
  return &OutOfBounds;
}

} // namespace

STRING::STRING() : CodePage(STRING_CODEPAGE_DEFAULT) {}

STRING::STRING(const char *text, int codepage) : CodePage(codepage) {
  Make(-1, nullptr);
  if (text)
    Make(static_cast<STRING_SIZE_T>(strlen(text)), text);
}

// Wrapping the size in a struct keeps this constructor apart from STRING(int), which formats a
// number.
STRING::STRING(STRINGBLOCKSIZE blocksize) : CodePage(STRING_CODEPAGE_DEFAULT) {
  BlockSize = blocksize.Size;
  Make(-1, nullptr);
}

// BlockSize is set before Format makes the buffer. Format also resets the code page.
STRING::STRING(int number) : CodePage(STRING_CODEPAGE_DEFAULT) {
  BlockSize = 16;
  Format("%d", number);
}

STRING::STRING(uint64_t number) : CodePage(STRING_CODEPAGE_DEFAULT) {
  BlockSize = 32;
  Format("%llu", static_cast<unsigned long long>(number));
}

STRING::STRING(const STRING &other) : BINARY(other), CodePage(other.CodePage) {}

STRING::STRING(STRING &&other) noexcept : BINARY(static_cast<BINARY &&>(other)), CodePage(other.CodePage) {}

// The bytes come from other, and the code page is the one given. The operator+ functions pass
// STRING_CODEPAGE_DEFAULT here.
STRING::STRING(const STRING &other, int codepage) : BINARY(other), CodePage(codepage) {}

STRING &STRING::operator=(const STRING &other) {
  if (this != &other) {
    CopyCore(other);
    CodePage = other.CodePage;
  }
  return *this;
}

STRING &STRING::operator=(STRING &&other) noexcept {
  if (this != &other) {
    BINARY::operator=(static_cast<BINARY &&>(other));
    CodePage = other.CodePage;
  }
  return *this;
}

// A null pointer frees the buffer, leaving a null STRING. Either way the code page goes back to
// the default.
STRING &STRING::operator=(const char *text) {
  Assign(text);
  CodePage = STRING_CODEPAGE_DEFAULT;
  return *this;
}

void STRING::Assign(const char *text) {
  if (text == nullptr) {
    Free();
    return;
  }
  Make(static_cast<STRING_SIZE_T>(strlen(text)), text);
}

char *STRING::Ptr() {
  if (Buffer == nullptr)
    Make(0, "");
  // If Make left no buffer, the shared out-of-bounds byte is handed out instead, so the result is
  // never NULL.
  return Buffer ? Buffer : &OutOfBounds;
}

const char *STRING::Ptr() const { return Buffer ? Buffer : ""; }

char &STRING::operator[](STRING_SIZE_T i) {
  if (i < 0 || i >= StrLen)
    return *ReportOutOfBounds("i>=0 && i<this->StrLen", i, StrLen, Buffer);
  return Buffer[i];
}

char *STRING::PtrAt(STRING_SIZE_T i) {
  // Position 0 of a null STRING is its end, as for an empty one.
  if (i == 0 && Buffer == nullptr)
    return Ptr();
  // i == StrLen is allowed and points at the terminator.
  if (i < 0 || i > StrLen || Buffer == nullptr)
    return ReportOutOfBounds("i>=0 && i<=this->StrLen", i, StrLen, Buffer);
  return Buffer + i;
}

// atoi stops at the first non-digit, so "12abc" gives 12. A null STRING reads "<NULL>" or "",
// giving 0.
int STRING::ToInt() const { return atoi(StringCheckNull(Buffer, "atoi")); }

double STRING::ToFloat() const { return atof(StringCheckNull(Buffer, "atof")); }

STRING &STRING::Default(const STRING &other) {
  // Only a null text is replaced; an empty one is kept.
  if (Buffer == nullptr)
    *this = other;
  return *this;
}

// Two null STRINGs are equal, while a null and an empty one differ. "abc" equals "ABC".
BOOL STRING::operator==(const STRING &other) const {
  if (Buffer == nullptr || other.Buffer == nullptr)
    return Buffer == other.Buffer;
  // The comparison stops at the first NUL byte, so bytes after an embedded NUL are not compared.
  return StringCompareNoCase(Buffer, other.Buffer) == 0;
}

BOOL STRING::operator==(const char *text) const {
  if (Buffer == nullptr || text == nullptr)
    return Buffer == nullptr && text == nullptr;
  return StringCompareNoCase(Buffer, text) == 0;
}

int StringCollateNoCase(const char *p1, const char *p2) {
  return CollateNoCaseT(reinterpret_cast<const unsigned char *>(StringCheckNull(p1, "stricmp p1")),
                        reinterpret_cast<const unsigned char *>(StringCheckNull(p2, "stricmp p2")));
}

// Ordered as the C library and the key/value store order keys: "_" before the letters.
BOOL STRING::operator<(const STRING &other) const {
  // Null texts order as the text "<NULL>". "_a" < "Ab" holds, because '_' (95) comes before 'a'
  // (97) once letters are folded to lower case.
  return StringCollateNoCase(Buffer ? Buffer : "<NULL>", other.Buffer ? other.Buffer : "<NULL>") < 0;
}

BOOL STRING::operator>(const STRING &other) const { return other < *this; }

// Searches the whole StrLen bytes, so texts holding NUL bytes are searched to their end.
STRING_SIZE_T STRING::Search(const char *text, STRING_SIZE_T start, BOOL ignorecase) const {
  if (start < 0)
    start = 0;
  // An empty search text matches at start while start < StrLen. "" in "ab" gives 0.
  if (start >= StrLen || Buffer == nullptr)
    return -1;
  STRING_SIZE_T length = static_cast<STRING_SIZE_T>(strlen(text));
  // Candidates stop where the rest of the text is shorter than the search text, so a longer search
  // text gives -1 at once.
  for (STRING_SIZE_T pos = start; pos + length <= StrLen; pos++) {
    STRING_SIZE_T i = 0;
    if (ignorecase)
      while (i < length && AsciiUpper(Buffer[pos + i]) == AsciiUpper(text[i]))
        i++;
    else
      while (i < length && Buffer[pos + i] == text[i])
        i++;
    if (i == length)
      return pos;
  }
  return -1;
}

// A null STRING is searched like a null pointer: under the strict policy that is reported.
STRING_SIZE_T STRING::Pos(const char *text, STRING_SIZE_T start) const {
  // A null Buffer makes Search return -1, after the policy has had its report.
  StringCheckNull(Buffer, "Pos Buffer");
  return Search(StringCheckNull(text, "Pos str"), start, FALSE);
}

STRING_SIZE_T STRING::iPos(const char *text, STRING_SIZE_T start) const {
  StringCheckNull(Buffer, "iPos Buffer");
  return Search(StringCheckNull(text, "iPos str"), start, TRUE);
}

BOOL STRING::Find(const char *text, STRING_SIZE_T *index, STRING_SIZE_T start) const {
  STRING_SIZE_T pos = Pos(text, start);
  // On a miss, index receives -1.
  if (index)
    *index = pos;
  return pos >= 0;
}

BOOL STRING::iFind(const char *text, STRING_SIZE_T *index, STRING_SIZE_T start) const {
  STRING_SIZE_T pos = iPos(text, start);
  if (index)
    *index = pos;
  return pos >= 0;
}

// A negative pos clamps to 0. A pos past the end gives an empty, non-null text. A negative or
// oversized count takes the rest: "hello".Mid(1, 3) gives "ell".
STRING STRING::Mid(STRING_SIZE_T pos, STRING_SIZE_T count) const {
  STRING result;
  if (pos < 0)
    pos = 0;
  if (pos >= StrLen) {
    result.Make(0, "");
    return result;
  }
  if (count < 0 || count > StrLen - pos)
    count = StrLen - pos;
  result.Make(count, Buffer + pos);
  return result;
}

STRING STRING::Left(STRING_SIZE_T n) const { return Mid(0, n); }

// "hello".Right(2) is Mid(3, 2), "lo". An n above the length clamps the start to 0, so Right(9)
// gives "hello".
STRING STRING::Right(STRING_SIZE_T n) const { return Mid(StrLen - n > 0 ? StrLen - n : 0, n); }

// For "a,b,,c" with ",", index 2 gives "" and index 3 gives "c". Index 4 runs start to 7, past
// StrLen 6, so it gives a null STRING.
STRING STRING::Token(int index, const char *separators, unsigned flags) const {
  STRING result;
  separators = StringCheckNull(separators, "Token separators");
  if (Buffer != nullptr && index >= 0) {
    STRING_SIZE_T start = 0;
    for (int field = 0; field < index && start <= StrLen; field++) {
      while (start < StrLen && !IsSeparator(Buffer[start], separators))
        start++;
      start++; // skips the separator; past the end when the text ran out first
    }
    if (start <= StrLen) {
      STRING_SIZE_T end = start;
      // Any bit in the low 16, TOKEN_REST among them, takes everything from the field's start to
      // the end, separators included: "a,b,c" at index 1 gives "b,c".
      if (flags & 0xFFFF)
        end = StrLen;
      else
        while (end < StrLen && !IsSeparator(Buffer[end], separators))
          end++;
      result.Make(end - start, Buffer + start);
    }
  }
  // TOKEN_NOTNULL sits above 0xFFFF, so it turns a missing field into "" without also taking the
  // rest.
  if (result.IsNull() && (flags & TOKEN_NOTNULL))
    result.Make(0, "");
  return result;
}

// Only "\n" separates, so a text with "\r\n" line ends keeps the "\r" at the end of each line.
STRING STRING::Line(int index, unsigned flags) const { return Token(index, "\n", flags); }

STRING operator+(const STRING &left, const char *right) {
  STRING result(left, STRING_CODEPAGE_DEFAULT);
  result.Append(StringCheckNull(right, "STR::op2||"));
  return result;
}

STRING operator+(const char *left, const STRING &right) {
  STRING result(StringCheckNull(left, "STR::op1||"));
  // A null right appends nothing, so the result is left as a copy.
  result.Append(right);
  return result;
}

STRING operator+(const STRING &left, const STRING &right) {
  STRING result(left, STRING_CODEPAGE_DEFAULT);
  result.Append(right);
  return result;
}

// STRING, the one text type of the system, with BINARY (its raw-byte core) and WSTRING (UTF-16 text).
#pragma once

#include <stdint.h>
#include <stddef.h>

#include "framework/app/orlixtypes.h"

typedef int32_t STRING_SIZE_T;

#define STRINGFLAG_DYNABLOCK 0x02
#define STRINGFLAG_WIDE 0x10

#define STRING_DEFAULTBLOCK 96
#define STRING_CODEPAGE_DEFAULT 1252
#define STRING_FORMATBUFFER 8192

#define TOKEN_REST 0x0001
#define TOKEN_NOTNULL 0x10000

// Selects the constructor that sets only the allocation granularity.
struct STRINGBLOCKSIZE {
  int Size;
};

class STRING;
class WSTRING;

// Length-counted, zero-terminated byte buffer; a null one (no buffer) differs from an empty one.
class BINARY {
public:
  BINARY();
  BINARY(const BINARY &other);
  BINARY(BINARY &&other) noexcept;
  ~BINARY();
  BINARY &operator=(const BINARY &other);
  BINARY &operator=(BINARY &&other) noexcept;

  // The only place a buffer is sized: sets the length to length bytes, copying data when given
  // (data may point into this buffer), else keeping the content up to length.
  void Make(STRING_SIZE_T length, const void *data);
  BINARY &AppendBytes(const void *data, STRING_SIZE_T n);
  void Free();

  BOOL IsNull() const { return Buffer == nullptr; }
  STRING_SIZE_T Length() const { return StrLen; }
  STRING_SIZE_T Capacity() const { return BufLen; }
  int GetBlockSize() const { return BlockSize; }
  unsigned GetFlags() const { return Flags; }
  void AddFlags(unsigned flags) { Flags |= flags; }
  const unsigned char *Data() const { return reinterpret_cast<const unsigned char *>(Buffer); }

  // Whole files; mode is a C stream mode ("r"/"w" text, "rb"/"wb" binary), path may hold shell
  // strings. Load is TRUE when the file was read and leaves the content unchanged otherwise; Save is
  // TRUE when every byte reached the file.
  BOOL Load(const char *path, const char *mode);
  BOOL Save(const char *path, const char *mode);
  // The content as a text file's text in code page 1252: UTF-8 (with its byte-order mark, or without one
  // when well-formed) and UTF-16 (with its mark) are converted, a character the page lacks becoming "?";
  // anything else is code page 1252 already and stays as it is.
  STRING TextFromFile() const;
  BOOL IsUtf16Text() const;

protected:
  void CopyCore(const BINARY &other);
  void TakeCore(BINARY &other);
  void Reallocate(STRING_SIZE_T needed);
  void AdaptBlockSize(STRING_SIZE_T newsize);
  void Terminate();

  char *Buffer;
  STRING_SIZE_T StrLen;
  STRING_SIZE_T BufLen;
  STRING_SIZE_T BlockSize;
  unsigned Flags;
};

class STRING : public BINARY {
public:
  STRING();
  STRING(const char *text, int codepage = STRING_CODEPAGE_DEFAULT);
  explicit STRING(STRINGBLOCKSIZE blocksize);
  explicit STRING(int number);
  explicit STRING(uint64_t number);
  STRING(const STRING &other);
  STRING(STRING &&other) noexcept;
  // Copies the bytes of other but marks the text as code page 1252.
  STRING(const STRING &other, int codepage);
  STRING &operator=(const STRING &other);
  STRING &operator=(STRING &&other) noexcept;
  STRING &operator=(const char *text);
  // Converts each UTF-16 character alone into one byte of codepage; length -1 reads up to the
  // terminator. A NULL text gives a null STRING.
  STRING(const wchar_t *text, STRING_SIZE_T length, int codepage = STRING_CODEPAGE_DEFAULT);
  explicit STRING(const WSTRING &text, int codepage = STRING_CODEPAGE_DEFAULT);
  STRING &FromWide(const wchar_t *text, STRING_SIZE_T length, int codepage);

  // Never NULL: a null STRING is made empty first.
  char *Ptr();
  // The text, or "" for a null STRING, without changing it.
  const char *Ptr() const;
  char &operator[](STRING_SIZE_T i);
  char *PtrAt(STRING_SIZE_T i);
  BOOL IsEmpty() const { return Buffer == nullptr || StrLen <= 0; }
  int ToInt() const;
  double ToFloat() const;
  STRING &Default(const STRING &other);
  int GetCodePage() const { return CodePage; }
  void SetCodePage(int codepage) { CodePage = codepage; }

  BOOL operator==(const STRING &other) const;
  BOOL operator==(const char *text) const;
  BOOL operator!=(const STRING &other) const { return !(*this == other); }
  BOOL operator!=(const char *text) const { return !(*this == text); }
  BOOL operator<(const STRING &other) const;
  BOOL operator>(const STRING &other) const;

  STRING_SIZE_T Pos(const char *text, STRING_SIZE_T start = 0) const;
  STRING_SIZE_T iPos(const char *text, STRING_SIZE_T start = 0) const;
  BOOL Find(const char *text, STRING_SIZE_T *index = nullptr, STRING_SIZE_T start = 0) const;
  BOOL iFind(const char *text, STRING_SIZE_T *index = nullptr, STRING_SIZE_T start = 0) const;

  STRING Mid(STRING_SIZE_T pos, STRING_SIZE_T count = -1) const;
  STRING Left(STRING_SIZE_T n) const;
  STRING Right(STRING_SIZE_T n) const;
  STRING Token(int index, const char *separators, unsigned flags = 0) const;
  STRING Line(int index, unsigned flags = 0) const;

  STRING &Append(const char *text, STRING_SIZE_T length = -1);
  STRING &Append(const STRING &other);
  STRING &AppendBytes(const void *data, STRING_SIZE_T n);
  STRING &AppendFormat(const char *fmt, ...) __attribute__((format(gnu_printf, 2, 3)));
  STRING &Format(const char *fmt, ...) __attribute__((format(gnu_printf, 2, 3)));
  STRING &Insert(const char *text, STRING_SIZE_T pos);
  STRING &InsertChars(STRING_SIZE_T howmany, STRING_SIZE_T pos, char ch);
  STRING &Replace(const char *from, const char *to, int casesensitive);
  STRING &Truncate(STRING_SIZE_T newlength);
  STRING &CutLeft(STRING_SIZE_T howmany);
  STRING &CutRight(STRING_SIZE_T howmany);
  STRING &Cut(STRING_SIZE_T howmany, STRING_SIZE_T pos);
  STRING &Strip(char how, const char *characters);
  STRING &ToUpper();
  STRING &ToLower();
  STRING Unescape(BOOL keepunknown) const;
  // Expands the shell strings ("%APPDATA%", "$(APPDATA)", "~\", "%USERNAME%", ...) in place and
  // normalises the separators; lives beside the shell-string table in framework/os.
  STRING &ExpandShellString();
  // A whole text file, converted by TextFromFile; TRUE when it was read, the content unchanged otherwise.
  // Lives beside BINARY::Load in framework/os.
  BOOL LoadText(const char *path);

  // Two lower-case hexadecimal digits per byte, and back (an odd last digit is ignored).
  STRING ToHex() const;
  STRING FromHex() const;
  // Base64 in lines of 76 letters, each ended by "\r\n" with linebreaks; decoding skips anything
  // outside the alphabet and ends after the first padded group.
  STRING ToBase64(BOOL linebreaks) const;
  STRING FromBase64() const;

  friend STRING operator+(const STRING &left, const char *right);
  friend STRING operator+(const char *left, const STRING &right);
  friend STRING operator+(const STRING &left, const STRING &right);

private:
  void Assign(const char *text);
  STRING &ChangeCase(char first, char last, int shift, const char *label);
  STRING &AppendFormatV(const char *fmt, __builtin_va_list args);
  STRING_SIZE_T Search(const char *text, STRING_SIZE_T start, BOOL ignorecase) const;

  int CodePage;
};

// UTF-16 text kept in a STRING core with 16-bit characters.
class WSTRING {
public:
  WSTRING();
  // length in characters; -1 takes the text up to its terminator.
  WSTRING(const wchar_t *text, STRING_SIZE_T length = -1);
  WSTRING(const WSTRING &other) = default;
  virtual ~WSTRING();
  WSTRING &operator=(const WSTRING &other) = default;
  WSTRING &operator=(const wchar_t *text);
  // Converts each byte alone from codepage; length in bytes, -1 reads up to the terminator.
  WSTRING(const char *text, STRING_SIZE_T length, int codepage);
  // Converts through the STRING's own code page.
  explicit WSTRING(const STRING &text);

  const wchar_t *Ptr() const;
  STRING_SIZE_T Length() const { return Core.Length() / 2; }
  BOOL IsNull() const { return Core.IsNull(); }
  // Position in characters of text at or after start; -1 when not found.
  STRING_SIZE_T Pos(const wchar_t *text, STRING_SIZE_T start = 0) const;
  WSTRING &Replace(const wchar_t *from, const wchar_t *to);

private:
  void Assign(const wchar_t *text, STRING_SIZE_T length);

  STRING Core;
};

// Passes a caller's text pointer through the null-pointer rule; label names the operation.
const char *StringCheckNull(const char *p, const char *label);
const wchar_t *StringCheckNullWide(const wchar_t *p, const char *label);

// Case rules of the C locale: only ASCII letters compare equal across case.
int StringCompareNoCase(const char *p1, const char *p2);
// The C library's case-insensitive order: ASCII letters folded to lower case, then byte order, so "_"
// sorts before every letter.
int StringCollateNoCase(const char *p1, const char *p2);

template <class CHAR> int CollateNoCaseT(const CHAR *a, const CHAR *b) {
  for (;; a++, b++) {
    int ca = (*a >= 'A' && *a <= 'Z') ? *a - 'A' + 'a' : *a;
    int cb = (*b >= 'A' && *b <= 'Z') ? *b - 'A' + 'a' : *b;
    if (ca != cb || ca == 0)
      return ca - cb;
  }
}

// STRINGARRAY and WSTRINGARRAY: arrays of texts that split texts into fields and read text files by lines.
#pragma once

#include "framework/text/dynarray.h"
#include "framework/text/strings.h"

#define STRINGARRAY_GROWBY 64
// Compare flags: by decimal value, or ignoring case; neither compares the bytes.
#define STRINGARRAY_COMPARE_NUMBER 0x01
#define STRINGARRAY_COMPARE_NOCASE 0x10

class STRINGARRAY : public DYNARRAY<STRING> {
public:
  explicit STRINGARRAY(int initial = STRINGARRAY_GROWBY, const char *typename_ = "STRINGARRAY");
  // One item per field of source (up to its first NUL byte), fields ending at any byte of token:
  // n separators give n + 1 items. A null source gives no items.
  STRINGARRAY(const STRING &source, const char *token, int initial = STRINGARRAY_GROWBY);

  int Compare(const STRING *item1, const STRING *item2, int flags) const override;
  // Inserts the lines of a text file, in file order, in front of the items held; lines may be of any
  // length. With unescape each line passes through STRING::Unescape. Returns the number of lines read,
  // 0 (array unchanged) when the file cannot be opened.
  int Load(const char *path, BOOL unescape);
};

class WSTRINGARRAY : public DYNARRAY<WSTRING> {
public:
  explicit WSTRINGARRAY(int initial = STRINGARRAY_GROWBY);
  ~WSTRINGARRAY() override;

  int Compare(const WSTRING *item1, const WSTRING *item2, int flags) const override;
};

// HASH: the sorted, case-insensitive key/value table of texts and the reader of the configuration format.
#pragma once

#include "framework/text/stringarray.h"
#include "framework/text/strings.h"

#define HASH_INITIALSLOTS 64
#define HASH_KEYBLOCK 8

class HASH {
public:
  HASH();
  // Parses the configuration format: key=value lines, "//" and "#" comments, "#Handle=" and "#Key=",
  // escapes, and "={{...}}" Base64 values. Of equal keys the first in the text is the one found.
  explicit HASH(const STRING &text);
  HASH(const HASH &other);
  HASH &operator=(const HASH &other);
  virtual ~HASH();

  // Replaces the table by a file's content; FALSE (table unchanged) when the file cannot be read.
  BOOL Load(const char *path);
  // The value of key, changeable in place; a missing key is added first with a null value.
  STRING &Get(const char *key);
  // Index of key in sorted order, or -1; adds nothing.
  int IndexOf(const char *key) const;
  BOOL Exists(const char *key) const { return IndexOf(key) != -1; }
  // Removes the first entry of key; TRUE when there was one.
  BOOL Delete(const char *key);
  STRINGARRAY Keys() const;
  int Count() const { return keys.Count(); }
  int GetHandle() const { return Handle; }
  const STRING &GetKey() const { return Key; }

private:
  // First index whose key is not below key, with the key arrays locked by the caller.
  int LowerBound(const char *key) const;
  void ParseLine(STRING line);

  int Handle;
  STRINGARRAY keys;
  STRINGARRAY values;
  STRING Key;
};

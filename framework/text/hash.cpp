// HASH: lookup in sorted keys and the parser of the configuration format.
#include "framework/text/hash.h"

#include <string.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/app/orlix.h"

namespace {

typedef std::pair<STRING, STRING> HASHENTRY;

// Compares the first strlen(prefix) characters with STRING's equality.
BOOL StartsWithNoCase(const STRING &text, const char *prefix) {
  return text.Left(static_cast<STRING_SIZE_T>(strlen(prefix))) == prefix;
}

BOOL IsComment(const STRING &line) {
  if (line.IsEmpty() || line.Left(2) == "//")
    return TRUE;
  // Of the "#" lines, only the "#Handle=" and "#Key=" directives reach the parser.
  return line.Ptr()[0] == '#' && !StartsWithNoCase(line, "#Handle=") && !StartsWithNoCase(line, "#Key=");
}

// A value written "={{...}}" holds Base64 of any bytes; every other value may hold escapes.
STRING DecodeValue(const STRING &value) {
  STRING_SIZE_T length = value.Length();
  // The length of at least 5 covers "={{}}". For example, "={{QUJD}}" of length 9 passes Mid(3,
  // 4), the four characters between the braces, to FromBase64.
  if (length >= 5 && value.Left(3) == "={{" && value.Right(2) == "}}")
    return value.Mid(3, length - 5).FromBase64();
  return value.Unescape(FALSE);
}

STRING NewKey(const STRING &text) {
  STRING key(STRINGBLOCKSIZE{HASH_KEYBLOCK});
  key.Make(0, "");
  key.Append(text);
  return key;
}

// Holds the locks of both arrays, keys first.
class HASHLOCK {
public:
  // Both arrays are always locked keys first and released in reverse. Every HASH method here locks
  // them in this order.
  HASHLOCK(const STRINGARRAY &keys, const STRINGARRAY &values) : Keys(keys), Values(values) {
    Keys.Lock(-1);
    Values.Lock(-1);
  }
  ~HASHLOCK() {
    Values.Unlock();
    Keys.Unlock();
  }
  HASHLOCK(const HASHLOCK &) = delete;
  HASHLOCK &operator=(const HASHLOCK &) = delete;

private:
  const STRINGARRAY &Keys;
  const STRINGARRAY &Values;
};

} // namespace

HASH::HASH() : Handle(0), keys(HASH_INITIALSLOTS, "HASH-KEYS"), values(HASH_INITIALSLOTS, "HASH-VALUES") {}

HASH::HASH(const STRING &text) : HASH() {
  std::vector<HASHENTRY> entries;
  STRINGARRAY lines(text, "\n");
  // The lock keeps Count and Get consistent across the loop; each line is copied so that stripping
  // leaves the array unchanged.
  lines.Lock(-1);
  for (int i = 0; i < lines.Count(); i++) {
    STRING line = *lines.Get(i);
    line.Strip('R', "\r");
    if (IsComment(line))
      continue;
    STRING_SIZE_T equals = -1;
    if (!line.Find("=", &equals)) {
      ORLIX_ASSERT_TEXT(FALSE, "item.Find(\"=\")", line.Ptr());
      continue;
    }
    STRING key = line.Left(equals);
    STRING value = DecodeValue(line.Mid(equals + 1));
    // Only "#Handle" and "#Key" are directives. Any other key, even one starting with "#", becomes
    // an entry.
    if (key == "#Handle")
      Handle = value.ToInt();
    else if (key == "#Key")
      Key = value;
    else
      entries.emplace_back(NewKey(key), value);
  }
  lines.Unlock();
  // The same order a stable bubble sort gives, without its quadratic time on large files.
  std::stable_sort(entries.begin(), entries.end(), [](const HASHENTRY &a, const HASHENTRY &b) {
    return StringCollateNoCase(a.first.Ptr(), b.first.Ptr()) < 0;
  });
  HASHLOCK lock(keys, values);
  // Keys and values are added in step, so index i of keys always belongs to index i of values.
  for (const HASHENTRY &entry : entries) {
    keys.Add(entry.first);
    values.Add(entry.second);
  }
}

HASH::HASH(const HASH &other) : Handle(other.Handle), keys(other.keys), values(other.values), Key(other.Key) {}

HASH &HASH::operator=(const HASH &other) {
  if (this == &other)
    return *this;
  // Only this table's arrays are taken here; each array assignment locks its source array itself.
  HASHLOCK lock(keys, values);
  Handle = other.Handle;
  keys = other.keys;
  values = other.values;
  Key = other.Key;
  return *this;
}

HASH::~HASH() = default;

// The keys are sorted, so the first key not below key is where a front-to-back scan would stop.
int HASH::LowerBound(const char *key) const {
  int low = 0;
  int high = keys.Count();
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (StringCollateNoCase(keys.Get(middle)->Ptr(), key) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

STRING &HASH::Get(const char *key) {
  key = StringCheckNull(key, "HASH::Get");
  HASHLOCK lock(keys, values);
  int index = LowerBound(key);
  if (index == keys.Count() || StringCollateNoCase(keys.Get(index)->Ptr(), key) != 0) {
    // Inserting at the lower bound keeps the keys sorted, and the empty value goes in at the same
    // index.
    keys.Insert(index, NewKey(STRING(key)));
    values.Insert(index, STRING());
  }
  // The reference stays valid while the entry exists, because growth moves only pointers and not
  // the items.
  return *values.Get(index);
}

int HASH::IndexOf(const char *key) const {
  key = StringCheckNull(key, "HASH::IndexOf");
  HASHLOCK lock(keys, values);
  int index = LowerBound(key);
  // With duplicate keys, the lower bound gives the first of them.
  return index < keys.Count() && StringCollateNoCase(keys.Get(index)->Ptr(), key) == 0 ? index : -1;
}

BOOL HASH::Delete(const char *key) {
  key = StringCheckNull(key, "HASH::Delete");
  HASHLOCK lock(keys, values);
  // IndexOf takes the same locks again; the recursive locks only count up.
  int index = IndexOf(key);
  if (index < 0)
    return FALSE;
  // Both arrays lose the same index, which keeps them parallel.
  keys.DeleteItem(index);
  values.DeleteItem(index);
  return TRUE;
}

STRINGARRAY HASH::Keys() const {
  HASHLOCK lock(keys, values);
  // Returns a copy made while both locks are held.
  return keys;
}

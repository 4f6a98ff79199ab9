// Test views of texts and key/value tables as plain C++ values, so expectations read as literals.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/text/hash.h"
#include "framework/text/stringarray.h"

namespace TESTSUPPORT {

typedef std::vector<std::pair<std::string, std::string>> ENTRIES;

// "<null>" for a null STRING, else its bytes.
inline std::string Text(const STRING &s) { return s.IsNull() ? "<null>" : std::string(s.Ptr(), s.Length()); }

// The keys in table order, each with the value a lookup of that key gives.
inline ENTRIES Entries(HASH &table) {
  ENTRIES entries;
  STRINGARRAY keys = table.Keys();
  for (int i = 0; i < keys.Count(); i++)
    entries.emplace_back(Text(*keys.Get(i)), Text(table.Get(keys.Get(i)->Ptr())));
  return entries;
}

} // namespace TESTSUPPORT

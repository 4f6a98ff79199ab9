// WSTRINGARRAY: DYNARRAY for WSTRING items, their order and how they match a search.
#include <stdlib.h>
#include <wchar.h>

#include "framework/text/dynarrayimpl.h"
#include "framework/text/stringarray.h"

// Matches through the narrow conversion of the item, so wide items follow the same search rules as
// STRING items.
BOOL DynArrayMatches(const WSTRING &item, const char *text, int mode) {
  return DynArrayMatches(STRING(item), text, mode);
}

template class DYNARRAY<WSTRING>;

WSTRINGARRAY::WSTRINGARRAY(int initial) : DYNARRAY<WSTRING>(initial, STRINGARRAY_GROWBY, "WSTRINGARRAY") {}

WSTRINGARRAY::~WSTRINGARRAY() = default;

int WSTRINGARRAY::Compare(const WSTRING *item1, const WSTRING *item2, int flags) const {
  // The number flag wins over the case flag; wcstol reads only leading decimal digits, so text
  // without any counts as 0.
  if (flags & STRINGARRAY_COMPARE_NUMBER)
    return static_cast<int>(wcstol(StringCheckNullWide(item1->Ptr(), "wtoi"), nullptr, 10) -
                            wcstol(StringCheckNullWide(item2->Ptr(), "wtoi"), nullptr, 10));
  if (flags & STRINGARRAY_COMPARE_NOCASE)
    return CollateNoCaseT(item1->Ptr(), item2->Ptr());
  // Otherwise the order is ordinal, by code unit.
  return wcscmp(item1->Ptr(), item2->Ptr());
}

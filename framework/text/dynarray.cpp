// DYNARRAY for STRING items, and how a STRING item matches a search.
#include <stdlib.h>
#include <string.h>

#include "framework/text/dynarrayimpl.h"

BOOL DynArrayMatches(const STRING &item, const char *text, int mode) {
  switch (mode) {
  case DYNARRAY_SEARCH_EQUAL:
    return StringCompareNoCase(item.Ptr(), text) == 0;
  case DYNARRAY_SEARCH_PREFIX:
    return item.Left(static_cast<STRING_SIZE_T>(strlen(text))) == text;
  case DYNARRAY_SEARCH_CONTAINS:
    return item.iPos(text) >= 0;
  case DYNARRAY_SEARCH_NUMBER:
    return item.ToInt() == atoi(text);
  default:
    return FALSE;
  }
}

template class DYNARRAY<STRING>;

// STRINGARRAY: splitting texts into fields and the order of items.
#include "framework/text/stringarray.h"

#include <stdlib.h>
#include <string.h>

#include "framework/app/orlix.h"

// An empty source gives one empty item. The terminating NUL ends the last field like a token byte,
// so "a,,b" with token "," gives "a", "" and "b".
STRINGARRAY::STRINGARRAY(int initial, const char *typename_)
    : DYNARRAY<STRING>(initial, STRINGARRAY_GROWBY, typename_) {}

STRINGARRAY::STRINGARRAY(const STRING &source, const char *token, int initial)
    : DYNARRAY<STRING>(initial, STRINGARRAY_GROWBY, "STRINGARRAY") {
  token = StringCheckNull(token, "STRINGARRAY token");
  LOGIT(1, "STRINGARRAY::STRINGARRAY source= %s, token= %s\n", source.IsNull() ? "<NULL>" : source.Ptr(), token);
  if (source.IsNull())
    return;
  const char *field = source.Ptr();
  // One lock for all fields instead of one per field.
  Lock(-1);
  for (const char *p = field;; p++) {
    if (*p != 0 && strchr(token, *p) == nullptr)
      continue;
    // The item starts as "" rather than null, so an empty field is added as an empty text.
    STRING item("");
    item.AppendBytes(field, static_cast<STRING_SIZE_T>(p - field));
    Add(item);
    if (*p == 0)
      break;
    field = p + 1;
  }
  Unlock();
}

int STRINGARRAY::Compare(const STRING *item1, const STRING *item2, int flags) const {
  // When both flags are set, the number flag wins. "10" and "9" compare by value here, but "10"
  // sorts first as bytes or without case.
  if (flags & STRINGARRAY_COMPARE_NUMBER)
    return item1->ToInt() - item2->ToInt();
  if (flags & STRINGARRAY_COMPARE_NOCASE)
    return StringCollateNoCase(item1->Ptr(), item2->Ptr());
  return strcmp(item1->Ptr(), item2->Ptr());
}

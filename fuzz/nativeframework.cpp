// Stand-ins for the framework's Windows-bound services, so that the text containers build natively for
// fuzzing: no tracing, assertion reports that continue, the heap for text buffers and the default null rule.
#include <stdlib.h>

#include "framework/app/orlix.h"
#include "framework/text/blockcache.h"
#include "framework/text/strings.h"

BOOL LOGIT(const char *, ...) { return FALSE; }
BOOL LOGIT(unsigned, const char *, ...) { return FALSE; }

BOOL AssertionReport(BOOL, const char *, const char *, int, const char *, BOOL) { return TRUE; }
BOOL AssertionCheck(BOOL condition, const char *, const char *, int, const char *) { return condition; }

void *BlockCacheAlloc(size_t size) { return malloc(size); }
void BlockCacheFree(void *buffer, size_t) { free(buffer); }

const char *StringCheckNull(const char *p, const char *) { return p ? p : "<NULL>"; }
const wchar_t *StringCheckNullWide(const wchar_t *p, const char *) { return p ? p : L"<NULL>"; }

int StringCompareNoCase(const char *p1, const char *p2) {
  const unsigned char *a = reinterpret_cast<const unsigned char *>(StringCheckNull(p1, nullptr));
  const unsigned char *b = reinterpret_cast<const unsigned char *>(StringCheckNull(p2, nullptr));
  for (;; a++, b++) {
    int ca = (*a >= 'a' && *a <= 'z') ? *a - 'a' + 'A' : *a;
    int cb = (*b >= 'a' && *b <= 'z') ? *b - 'a' + 'A' : *b;
    if (ca != cb || ca == 0)
      return ca - cb;
  }
}

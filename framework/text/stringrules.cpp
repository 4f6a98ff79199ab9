// The rules every STRING operation shares: the null-pointer policy and case-insensitive comparison.
#include <stdlib.h>
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/text/strings.h"

#define FAILONNULL_STRICT 0x01
#define FAILONNULL_REPORT 0x02

namespace {

// Read anew on every NULL so a test or a user can change the policy while the program runs.
int FailOnNullPolicy() {
  char value[32];
  DWORD n = GetEnvironmentVariableA("ORLIXFAILONNULL", value, sizeof(value));
  if (n == 0 || n >= sizeof(value))
    return 0;
  return atoi(value);
}

// Under the strict policy the operation works on an empty text instead.
BOOL StrictNull(const char *label) {
  int policy = FailOnNullPolicy();
  if (!(policy & FAILONNULL_STRICT))
    return FALSE;
  if (policy & FAILONNULL_REPORT)
    ORLIX_ASSERT_TEXT(FALSE, "p!=NULL", label ? label : "<none>");
  return TRUE;
}

int AsciiUpper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

} // namespace

const char *StringCheckNull(const char *p, const char *label) {
  if (p)
    return p;
  return StrictNull(label) ? "" : "<NULL>";
}

const wchar_t *StringCheckNullWide(const wchar_t *p, const char *label) {
  if (p)
    return p;
  return StrictNull(label) ? L"" : L"<NULL>";
}

int StringCompareNoCase(const char *p1, const char *p2) {
  const unsigned char *a = reinterpret_cast<const unsigned char *>(StringCheckNull(p1, "stricmp p1"));
  const unsigned char *b = reinterpret_cast<const unsigned char *>(StringCheckNull(p2, "stricmp p2"));
  for (;; a++, b++) {
    int ca = AsciiUpper(*a);
    int cb = AsciiUpper(*b);
    if (ca != cb || ca == 0)
      return ca - cb;
  }
}

// The product's uninstall key and the version texts stored in it.
#include "setup/productkey.h"

#include "framework/os/registry.h"
#include "framework/text/stringarray.h"
#include "setup/setupstate.h"

// No "\" may appear, so the name opens exactly one subkey below PRODUCTKEY_UNINSTALLBASE.
BOOL IsValidProductKey(const STRING &inikey) { return !inikey.IsEmpty() && !inikey.Find("\\"); }

BOOL ReadProductValue(const char *name, STRING &text) {
  const STRING &inikey = SetupCfg.Get("IniKey");
  if (!IsValidProductKey(inikey))
    return FALSE;
  REGISTRY key(HKEY_LOCAL_MACHINE, PRODUCTKEY_UNINSTALLBASE, inikey.Ptr(), REGISTRY_READ);
  // FALSE for an invalid key name, a key that does not open or a value that cannot be read.
  return key.IsOpen() && key.Read(name, text);
}

// Digits only, so "" and "-1" do not count as numbers.
static BOOL IsNumber(const STRING &text) {
  if (text.IsEmpty())
    return FALSE;
  for (STRING_SIZE_T i = 0; i < text.Length(); i++)
    if (text.Ptr()[i] < '0' || text.Ptr()[i] > '9')
      return FALSE;
  return TRUE;
}

// A missing part counts as "0", so "1.2" equals "1.2.0". Numeric parts compare as numbers, so
// "1.10" is above "1.9". Any other pair compares as text without case.
int CompareVersions(const STRING &a, const STRING &b) {
  STRINGARRAY left(a, "."), right(b, ".");
  int parts = left.Count() > right.Count() ? left.Count() : right.Count();
  for (int i = 0; i < parts; i++) {
    STRING x = i < left.Count() ? *left.Get(i) : STRING("0");
    STRING y = i < right.Count() ? *right.Get(i) : STRING("0");
    int order;
    if (IsNumber(x) && IsNumber(y))
      order = x.ToInt() < y.ToInt() ? -1 : x.ToInt() > y.ToInt() ? 1 : 0;
    else
      order = StringCompareNoCase(x.Ptr(), y.Ptr());
    if (order != 0)
      return order < 0 ? -1 : 1;
  }
  return 0;
}

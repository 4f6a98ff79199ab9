// The product's uninstall key, named by "IniKey" below the system's list of installed programs.
#pragma once

#include "framework/text/strings.h"

#define PRODUCTKEY_UNINSTALLBASE "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"

// An "IniKey" may name a key of its own: not empty (that would be the shared list itself) and without "\".
BOOL IsValidProductKey(const STRING &inikey);
// Reads a value of the product's uninstall key of an earlier installation; FALSE (text untouched) when
// "IniKey" is not valid or the value is missing.
BOOL ReadProductValue(const char *name, STRING &text);
// -1, 0 or 1 as version a is older than, equal to or newer than b: dot-separated parts compared as
// numbers when both are numbers ("5.10" is newer than "5.9"), otherwise as texts ignoring case.
int CompareVersions(const STRING &a, const STRING &b);

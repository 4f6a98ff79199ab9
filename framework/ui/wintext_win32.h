// Conversions between the system's 8-bit STRING texts and the 16-bit texts of window functions.
#pragma once

#include "framework/text/strings.h"

// The text in UTF-16, read in codepage; an empty text for NULL.
WSTRING WinWideText(const char *text, int codepage = STRING_CODEPAGE_DEFAULT);
// length -1 takes the text up to its terminator; characters the code page lacks get the tables' stand-ins.
STRING WinNarrowText(const wchar_t *text, int length = -1, int codepage = STRING_CODEPAGE_DEFAULT);

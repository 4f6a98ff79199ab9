// The folder browser behind every "browse" button.
#pragma once

#include <windows.h>

#include "framework/text/strings.h"

// Lets the user pick a folder, starting at startfolder (NULL or empty: none); result receives the
// folder without a trailing "\" (a drive root as "C:"), or an empty text when the user cancelled.
STRING &BrowseForFolder(STRING &result, HWND owner, const char *title, const char *startfolder, int reserved);

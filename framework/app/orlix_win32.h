// The system's message boxes: a Yes/No question, an information and an error.
#pragma once

#include <windows.h>

// window may be NULL (no owner); a NULL title takes the language module's default title. The text is
// re-flowed into paragraphs unless it begins with "##NOWRAP##" and a line end.
BOOL YesNoMsgBox(HWND window, const char *title, const char *text);
void InfoMsgBox(HWND window, const char *title, const char *text);
void ErrorMsgBox(HWND window, const char *title, const char *text);

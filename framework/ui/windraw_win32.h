// Drawing services: the layout of message texts and screen fonts sized in points.
#pragma once

#include <windows.h>

#include "framework/os/owned.h"
#include "framework/text/strings.h"

// Unifies line ends to "\r" and joins the single line breaks of a paragraph; a text that begins with
// "##NOWRAP##" and a line end keeps its breaks (the marker goes). With force (or on systems before
// Windows 2000 and a column other than -1) a blank after more than column characters breaks the line.
STRING FormatMessageText(const char *text, int column, BOOL force);

// A font whose character height is size points on the display, in the character set of codepage.
OWNEDFONT CreateScreenFont(const char *facename, int size, BOOL bold, BOOL italic, BOOL fixedpitch, int codepage);
// The font record of both screen and printer fonts: height in device units as LOGFONT takes it
// (negative: character height), weight 700 when bold, FIXED_PITCH | FF_MODERN when fixed pitch, the
// character set of codepage.
LOGFONTW FontRecord(const char *facename, int height, BOOL bold, BOOL italic, BOOL fixedpitch, int codepage);

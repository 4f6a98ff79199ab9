// Drawing services: the layout of message texts and screen fonts sized in points.
#pragma once

#include <windows.h>

#include "framework/text/strings.h"

// Unifies line ends to "\r" and joins the single line breaks of a paragraph; a text that begins with
// "##NOWRAP##" and a line end keeps its breaks (the marker goes). With force (or on systems before
// Windows 2000 and a column other than -1) a blank after more than column characters breaks the line.
STRING FormatMessageText(const char *text, int column, BOOL force);

// Owns one font and deletes it when destroyed.
class SCREENFONT {
public:
  explicit SCREENFONT(HFONT font = nullptr) : Font(font) {}
  ~SCREENFONT();
  SCREENFONT(SCREENFONT &&other) noexcept : Font(other.Font) { other.Font = nullptr; }
  SCREENFONT &operator=(SCREENFONT &&other) noexcept;
  SCREENFONT(const SCREENFONT &) = delete;
  SCREENFONT &operator=(const SCREENFONT &) = delete;

  HFONT Handle() const { return Font; }

private:
  HFONT Font;
};

// A font whose character height is size points on the display, in the character set of codepage.
SCREENFONT CreateScreenFont(const char *facename, int size, BOOL bold, BOOL italic, BOOL fixedpitch, int codepage);
// The font record of both: height in device units as LOGFONT takes it (negative: character height),
// weight 700 when bold, FIXED_PITCH | FF_MODERN when fixed pitch, the character set of codepage.
LOGFONTW FontRecord(const char *facename, int height, BOOL bold, BOOL italic, BOOL fixedpitch, int codepage);

// UNICODE: conversion of single characters between the system's ten 8-bit pages and UTF-16.
#pragma once

#include <stdint.h>

#include "framework/text/unicodetables.h"

// Pseudo code pages: the system's ANSI conversion, and byte value equals code unit.
#define UNICODE_CPSYSTEM (-2)
#define UNICODE_CPFLAT (-3)
// The system's own numbers for Mac OS Roman and KOI8-R.
#define UNICODE_CPMACROMAN 999
#define UNICODE_CPKOI8R 878
// What a byte without a character converts to.
#define UNICODE_GAPCHAR 127
// Code units below this are found through the reverse index, the rest by scanning a page.
#define UNICODE_INDEXLIMIT 9728

struct UNICODEPAGEINFO {
  char Name[64];
  int CodePage;
  char AltName[16];
  int FontCharset;
  int CharsetId;
};

struct UNICODEENTRY {
  unsigned char Byte;
  // 0 for a byte the character set leaves undefined.
  int CodePage;
  uint16_t Unit;
};

class UNICODE {
public:
  UNICODE();
  virtual ~UNICODE();
  UNICODE(const UNICODE &) = delete;
  UNICODE &operator=(const UNICODE &) = delete;

  uint16_t ToUnicode(unsigned char byte, int codepage) const;
  unsigned char FromUnicode(uint16_t unit, int codepage) const;
  // 0 for 1252 (and 850, 1000), -1 for a code page without a table.
  int GetPageIndex(int codepage) const;
  // NULL for a code page without a table.
  const UNICODEPAGEINFO *GetPageInfo(int codepage) const;
  // The font character set suiting a code page; fallback for code pages it does not know.
  int GetFontCharset(int codepage, int fallback) const;

private:
  void BuildReverseIndex();
  int FindInPage(int page, uint16_t unit) const;

  UNICODEENTRY Entries[UNICODE_PAGECOUNT * 256];
  // Entry number of the first entry with that code unit, for code units below IndexSize.
  uint16_t ReverseIndex[UNICODE_INDEXLIMIT];
  int IndexSize;
};

// The process-wide object, created on first call from any thread.
UNICODE &GetUNICODE();
// Destroys the process-wide object at process end; a later GetUNICODE creates it anew.
void UnicodeShutdown();

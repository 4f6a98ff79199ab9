// UNICODE: the page tables, their reverse index and the conversions of single characters.
#include "framework/text/unicode.h"

#include <stdio.h>
#include <windows.h>

#include "framework/app/orlix.h"

// Marks a code unit without an entry in ReverseIndex; entry numbers stay below UNICODE_PAGECOUNT *
// 256, so this value never collides with one.
#define UNICODE_NOENTRY 0xFFFF
// What an unknown code page converts every byte to: the at sign.
#define UNICODE_UNKNOWNPAGECHAR 64

namespace {

const UNICODEPAGEINFO PAGES[UNICODE_PAGECOUNT] = {
    {"Latin I", 1252, "8859-1", 0, 513},
    {"DOS/OEM", 437, "0", 255, 1024},
    {"Latin Central Europe", 1250, "8859-2", 238, 514},
    {"Latin Cyrillic", 1251, "8859-5", 204, 517},
    {"Latin Greek", 1253, "8859-7", 161, 519},
    {"DOS Greek", 737, "0", 255, 1029},
    {"DOS Russian", 866, "0", 255, 1051},
    {"DOS Central European (Slavic)", 852, "0", 255, 1042},
    {"MAC Roman", UNICODE_CPMACROMAN, "0", 0, 0},
    {"KOI8R", UNICODE_CPKOI8R, "0", 255, 2562},
};

// Line-drawing characters that no 8-bit page of the system has, drawn with ASCII instead.
struct BOXCHAR {
  uint16_t Unit;
  char Byte;
};

const BOXCHAR BOXCHARS[] = {
    {0x2500, '-'}, {0x2502, '|'}, {0x250C, '+'}, {0x2510, '+'}, {0x2514, '+'}, {0x2518, '+'}, {0x251C, '+'},
    {0x2524, '+'}, {0x252C, '+'}, {0x2534, '+'}, {0x253C, '+'}, {0x2550, '='}, {0x2551, '"'}, {0x2554, '+'},
    {0x2557, '+'}, {0x255A, '+'}, {0x255D, '+'}, {0x2560, '+'}, {0x2563, '+'}, {0x2566, '+'}, {0x2569, '+'},
};

const uint16_t BOXFIRST = 0x2500;
const uint16_t BOXLAST = 0x2569;

// 850 and 1000 are read as 1252 wherever a table is chosen.
int TablePage(int codepage) { return codepage == 850 || codepage == 1000 ? 1252 : codepage; }

// The range check spares the scan for units outside 0x2500 to 0x2569, which bound every unit of
// BOXCHARS.
BOOL BoxFallback(uint16_t unit, unsigned char *byte) {
  if (unit < BOXFIRST || unit > BOXLAST)
    return FALSE;
  for (const BOXCHAR &box : BOXCHARS)
    if (box.Unit == unit) {
      *byte = static_cast<unsigned char>(box.Byte);
      return TRUE;
    }
  return FALSE;
}

// Maps a code page to the number the system conversion calls take: the DOS pages go to the
// system's OEM page, the 1252 group and UNICODE_CPSYSTEM to its ANSI page, and any other number
// passes unchanged.
UINT SystemCodePage(int codepage) {
  switch (codepage) {
  case 437:
  case 737:
  case 852:
  case 866:
    return CP_OEMCP;
  case 850:
  case 1000:
  case 1252:
  case UNICODE_CPSYSTEM:
    return CP_ACP;
  default:
    return static_cast<UINT>(codepage);
  }
}

unsigned char SystemFromUnicode(uint16_t unit, int codepage) {
  wchar_t wide = static_cast<wchar_t>(unit);
  char byte = 0;
  // The system's default character ("?") counts as its conversion: the low byte of U+4E00 would be a
  // NUL in the middle of a text.
  int n = WideCharToMultiByte(SystemCodePage(codepage), 0, &wide, 1, &byte, 1, nullptr, nullptr);
  // A failed conversion, such as one for a code page the system does not have, falls back to the
  // unit's low byte.
  if (n != 1)
    return static_cast<unsigned char>(unit & 0xFF);
  return static_cast<unsigned char>(byte);
}

uint16_t SystemToUnicode(unsigned char byte) {
  char narrow = static_cast<char>(byte);
  wchar_t wide = 0;
  // Always converts through the system's ANSI page; a failure returns the byte itself as the unit.
  if (MultiByteToWideChar(CP_ACP, 0, &narrow, 1, &wide, 1) != 1)
    return byte;
  return static_cast<uint16_t>(wide);
}

UNICODE *Instance;

} // namespace

UNICODE::UNICODE() : IndexSize(0) {
  LOGIT("UNICODE::UNICODE\n");
  LOGIT("UNICODE::UNICODE init tables\n");
  for (int page = 0; page < UNICODE_PAGECOUNT; page++)
    for (int byte = 0; byte < 256; byte++) {
      UNICODEENTRY &entry = Entries[page * 256 + byte];
      uint16_t unit = UNICODE_PAGEUNITS[page][byte];
      entry.Byte = static_cast<unsigned char>(byte);
      // Undefined bytes get code page 0 and the gap character, so ToUnicode still returns a unit
      // for them while FindInPage and the fast path of FromUnicode never pick them.
      entry.CodePage = unit == UNICODE_UNDEFINED ? 0 : PAGES[page].CodePage;
      entry.Unit = unit == UNICODE_UNDEFINED ? UNICODE_GAPCHAR : unit;
    }
  // Must follow the filling of Entries, since the index holds entry numbers looked up by unit.
  BuildReverseIndex();
  LOGIT("UNICODE::UNICODE init done\n");
  LOGIT("UNICODE::UNICODE done\n");
}

UNICODE::~UNICODE() {
  LOGIT("UNICODE::~UNICODE\n");
  LOGIT("UNICODE::~UNICODE done\n");
}

void UNICODE::BuildReverseIndex() {
  int largest = 0;
  for (const UNICODEENTRY &entry : Entries)
    if (entry.Unit > largest)
      largest = entry.Unit;
  // The index covers units from 0 to the largest one present, capped at the array's length: were
  // the largest unit 9000, IndexSize would be 9001.
  IndexSize = largest + 1 < UNICODE_INDEXLIMIT ? largest + 1 : UNICODE_INDEXLIMIT;
  for (int unit = 0; unit < IndexSize; unit++)
    ReverseIndex[unit] = UNICODE_NOENTRY;
  // Entries are scanned in page order and only an empty slot is filled, so each unit keeps the
  // entry of the earliest page that has it.
  for (int number = 0; number < UNICODE_PAGECOUNT * 256; number++) {
    uint16_t unit = Entries[number].Unit;
    if (unit < IndexSize && ReverseIndex[unit] == UNICODE_NOENTRY)
      ReverseIndex[unit] = static_cast<uint16_t>(number);
  }
  // Below 255 the entry of the same number is page 1252's, so the fast path keeps its own byte value.
  for (int unit = 1; unit < 255 && unit < IndexSize; unit++)
    if (ReverseIndex[unit] == UNICODE_NOENTRY)
      ReverseIndex[unit] = static_cast<uint16_t>(unit);
}

int UNICODE::GetPageIndex(int codepage) const {
  codepage = TablePage(codepage);
  for (int page = 0; page < UNICODE_PAGECOUNT; page++)
    if (PAGES[page].CodePage == codepage)
      return page;
  return -1;
}

const UNICODEPAGEINFO *UNICODE::GetPageInfo(int codepage) const {
  int page = GetPageIndex(codepage);
  return page < 0 ? nullptr : &PAGES[page];
}

uint16_t UNICODE::ToUnicode(unsigned char byte, int codepage) const {
  if (codepage == UNICODE_CPFLAT)
    return byte;
  if (codepage == UNICODE_CPSYSTEM)
    return SystemToUnicode(byte);
  // Control characters are the same on every page.
  int page = byte < 32 ? 0 : GetPageIndex(codepage);
  // Bytes below 32 never get here, even for an unknown page; only a code page without a table
  // does, and the assertion reports its number while a character is still returned.
  if (page == -1) {
    char info[32];
    snprintf(info, sizeof(info), "codepage :%d", codepage);
    ORLIX_ASSERT_TEXT(FALSE, "idx!=-1", info);
    return UNICODE_UNKNOWNPAGECHAR;
  }
  return Entries[page * 256 + byte].Unit;
}

// Returns the first byte of the page's row holding the unit, skipping undefined bytes, or -1 after
// walking all 256.
int UNICODE::FindInPage(int page, uint16_t unit) const {
  for (int byte = 0; byte < 256; byte++)
    if (Entries[page * 256 + byte].Unit == unit && Entries[page * 256 + byte].CodePage != 0)
      return byte;
  return -1;
}

unsigned char UNICODE::FromUnicode(uint16_t unit, int codepage) const {
  if (codepage == UNICODE_CPFLAT)
    return static_cast<unsigned char>(unit & 0xFF);
  if (codepage == UNICODE_CPSYSTEM)
    return SystemFromUnicode(unit, codepage);
  // The index gives only the first entry with the unit, which helps only when it lies on the
  // requested page: if that entry is on 1252 and 1250 is asked for, row 1250 is scanned below.
  if (unit < IndexSize) {
    // Unit 0 goes straight to entry 0, byte 0 of page 1252's row.
    uint16_t number = unit == 0 ? 0 : ReverseIndex[unit];
    if (number != UNICODE_NOENTRY && Entries[number].CodePage == TablePage(codepage))
      return Entries[number].Byte;
  }
  int page = GetPageIndex(codepage);
  int byte = page < 0 ? -1 : FindInPage(page, unit);
  if (byte >= 0)
    return static_cast<unsigned char>(byte);
  // Fallback order: a box character's ASCII drawing, then units below 33 kept as they are, then
  // the system conversion.
  unsigned char box = 0;
  if (BoxFallback(unit, &box))
    return box;
  if (unit < 33)
    return static_cast<unsigned char>(unit);
  return SystemFromUnicode(unit, codepage);
}

// Code page 0 counts as ANSI and -1 as the default set; Mac Roman, KOI8-R and any page not listed
// get fallback.
int UNICODE::GetFontCharset(int codepage, int fallback) const {
  switch (codepage) {
  case 0:
  case 850:
  case 1000:
  case 1252:
    return ANSI_CHARSET;
  case 437:
  case 737:
  case 852:
  case 866:
    return OEM_CHARSET;
  case 1250:
    return EASTEUROPE_CHARSET;
  case 1251:
    return RUSSIAN_CHARSET;
  case 1253:
    return GREEK_CHARSET;
  case -1:
    return DEFAULT_CHARSET;
  default:
    return fallback;
  }
}

UNICODE &GetUNICODE() {
  // Comparing with nullptr and storing nullptr changes nothing, so this call is an atomic read of
  // Instance.
  UNICODE *current = static_cast<UNICODE *>(
      InterlockedCompareExchangePointer(reinterpret_cast<void *volatile *>(&Instance), nullptr, nullptr));
  if (current)
    return *current;
  UNICODE *fresh = new UNICODE();
  // Two threads may build tables at once; the first one stored wins, the other is dropped.
  current = static_cast<UNICODE *>(
      InterlockedCompareExchangePointer(reinterpret_cast<void *volatile *>(&Instance), fresh, nullptr));
  // The exchange returns the previous value; nullptr means fresh was stored.
  if (current == nullptr)
    return *fresh;
  delete fresh;
  return *current;
}

void UnicodeShutdown() {
  // Instance is cleared atomically before the object is deleted, so a later GetUNICODE builds new
  // tables.
  UNICODE *current =
      static_cast<UNICODE *>(InterlockedExchangePointer(reinterpret_cast<void *volatile *>(&Instance), nullptr));
  delete current;
}

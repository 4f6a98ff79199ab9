// UNICODE and the STRING/WSTRING conversions: every page checked against the system's own conversion,
// round trips, the pseudo code pages, the fallbacks and the font character sets.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "framework/text/strings.h"
#include "framework/text/unicode.h"
#include "tests/support/testsupport.h"

using TESTSUPPORT::AssertionsLogged;
using TESTSUPPORT::INFOLDER;

namespace {

// The library's page number paired with the number Windows uses for the same set. The two differ
// for Mac Roman and KOI8-R, which the library names by its own constants.
struct PAGECASE {
  int CodePage;
  // The same character set under the number Windows knows it by.
  UINT WindowsCodePage;
};

// Ten pages, each run through every CodePages test.
const PAGECASE PAGECASES[] = {
    {1252, 1252},
    {437, 437},
    {1250, 1250},
    {1251, 1251},
    {1253, 1253},
    {737, 737},
    {866, 866},
    {852, 852},
    {UNICODE_CPMACROMAN, 10000},
    {UNICODE_CPKOI8R, 20866},
};

class CodePages : public ::testing::TestWithParam<PAGECASE> {};

// Where the system's table is older than the published one: Apple's Mac OS Roman maps 0xBD to capital
// omega since 1998; the system's code page 10000 still has the ohm sign there.
struct OLDERSYSTEMCHAR {
  int CodePage;
  unsigned char Byte;
  uint16_t Published, System;
};

// The only known difference: the library gives 0x03A9 for byte 0xBD of Mac Roman, where the system
// gives 0x2126.
const OLDERSYSTEMCHAR OLDERSYSTEMCHARS[] = {{UNICODE_CPMACROMAN, 0xBD, 0x03A9, 0x2126}};

// The code unit the system gives for a byte when its table is an older one.
uint16_t SystemUnit(int codepage, unsigned char byte, uint16_t unit) {
  // Returns the system's unit only when page, byte and library unit all match an entry. Otherwise
  // the library's unit passes through, so (Mac Roman, 0xBD, 0x03A9) yields 0x2126 and every other
  // byte keeps its own unit.
  for (const OLDERSYSTEMCHAR &older : OLDERSYSTEMCHARS)
    if (older.CodePage == codepage && older.Byte == byte && older.Published == unit)
      return older.System;
  return unit;
}

// A byte the character set leaves undefined converts to 127; such bytes are what the system may map
// differently, so the cross-check leaves them out.
BOOL Defined(unsigned char byte, int codepage) {
  // Byte 127 itself converts to 127, so the first test keeps it counted as defined.
  return byte == UNICODE_GAPCHAR || GetUNICODE().ToUnicode(byte, codepage) != UNICODE_GAPCHAR;
}

} // namespace

// Converts one byte at a time with MultiByteToWideChar and compares it with the library's unit,
// after SystemUnit adjusts for the older system table.
TEST_P(CodePages, UpperHalfAgreesWithTheSystem) {
  const PAGECASE &page = GetParam();
  int compared = 0;
  for (int byte = 128; byte < 256; byte++) {
    if (!Defined(static_cast<unsigned char>(byte), page.CodePage))
      continue;
    char narrow = static_cast<char>(byte);
    wchar_t wide = 0;
    ASSERT_EQ(MultiByteToWideChar(page.WindowsCodePage, 0, &narrow, 1, &wide, 1), 1);
    uint16_t unit = GetUNICODE().ToUnicode(static_cast<unsigned char>(byte), page.CodePage);
    EXPECT_EQ(SystemUnit(page.CodePage, static_cast<unsigned char>(byte), unit), wide)
        << "code page " << page.CodePage << " byte " << byte;
    compared++;
  }
  // At least 100 of the 128 upper bytes must be compared, so a table that marks most bytes
  // undefined fails here.
  EXPECT_GE(compared, 100);
}

// Going to Unicode and back must return the same byte, which means no two defined bytes of a page
// share a unit.
TEST_P(CodePages, EveryDefinedByteSurvivesARoundTrip) {
  const UNICODE &tables = GetUNICODE();
  int codepage = GetParam().CodePage;
  for (int byte = 0; byte < 256; byte++) {
    if (!Defined(static_cast<unsigned char>(byte), codepage))
      continue;
    uint16_t unit = tables.ToUnicode(static_cast<unsigned char>(byte), codepage);
    EXPECT_EQ(tables.FromUnicode(unit, codepage), byte) << "code page " << codepage << " unit " << unit;
  }
}

// Bytes 0 to 127 map to the same value in every listed page.
TEST_P(CodePages, LowerHalfIsAscii) {
  for (int byte = 0; byte < 128; byte++)
    EXPECT_EQ(GetUNICODE().ToUnicode(static_cast<unsigned char>(byte), GetParam().CodePage), byte);
}

// Starts at byte 1 because the WSTRING constructor gets length -1, where a zero would end the
// text. Each defined byte becomes one unit, the way back restores the bytes and tags them with the
// page, and widening that STRING again uses its stored page.
TEST_P(CodePages, TextsConvertBothWays) {
  int codepage = GetParam().CodePage;
  std::string bytes;
  for (int byte = 1; byte < 256; byte++)
    if (Defined(static_cast<unsigned char>(byte), codepage))
      bytes += static_cast<char>(byte);
  WSTRING wide(bytes.c_str(), -1, codepage);
  ASSERT_EQ(static_cast<size_t>(wide.Length()), bytes.size());
  STRING back(wide, codepage);
  EXPECT_EQ(std::string(back.Ptr(), back.Length()), bytes);
  EXPECT_EQ(back.GetCodePage(), codepage);
  EXPECT_EQ(WSTRING(back).Ptr(), std::wstring(wide.Ptr()));
}

INSTANTIATE_TEST_SUITE_P(AllPages, CodePages, ::testing::ValuesIn(PAGECASES));

TEST(UnicodeCases, SingleCharacters) {
  const UNICODE &tables = GetUNICODE();
  // Page 1252 has the euro sign at 0x80, while its undefined byte 0x81 gives the gap value 127.
  EXPECT_EQ(tables.ToUnicode(0x80, 1252), 0x20AC);
  EXPECT_EQ(tables.ToUnicode(0x81, 1252), 127);
  // Page 437 holds Ç at 0x80 and page 1252 at 0xC7. Page 850 converts like 1252 in both
  // directions, including the euro sign at 0x80.
  EXPECT_EQ(tables.ToUnicode(0x80, 437), 0x00C7);
  EXPECT_EQ(tables.FromUnicode(0x00C7, 437), 0x80);
  EXPECT_EQ(tables.FromUnicode(0x00C7, 1252), 0xC7);
  EXPECT_EQ(tables.ToUnicode(0xE9, 850), tables.ToUnicode(0xE9, 1252));
  EXPECT_EQ(tables.ToUnicode(0xE9, 1000), 0x00E9);
  EXPECT_EQ(tables.FromUnicode(0x20AC, 850), 0x80);
}

// UNICODE_CPFLAT maps a byte straight to the same unit and keeps only the low byte on the way back
// (0x20AC gives 0xAC). UNICODE_CPSYSTEM follows the system's ANSI page, cross-checked through
// CP_ACP.
TEST(UnicodeCases, PseudoCodePages) {
  const UNICODE &tables = GetUNICODE();
  EXPECT_EQ(tables.ToUnicode(0xE9, UNICODE_CPFLAT), 0x00E9);
  EXPECT_EQ(tables.FromUnicode(0x20AC, UNICODE_CPFLAT), 0xAC);
  char narrow = 'A';
  wchar_t wide = 0;
  MultiByteToWideChar(CP_ACP, 0, &narrow, 1, &wide, 1);
  EXPECT_EQ(tables.ToUnicode('A', UNICODE_CPSYSTEM), wide);
  EXPECT_EQ(tables.FromUnicode(L'A', UNICODE_CPSYSTEM), 'A');
}

// For a unit no page holds, box-drawing characters become ASCII look-alikes, control units below
// 32 keep their value and a CJK character becomes '?'.
TEST(UnicodeCases, FallbacksForCharactersNoPageHas) {
  const UNICODE &tables = GetUNICODE();
  struct {
    uint16_t Unit;
    unsigned char Byte;
  } cases[] = {{0x2554, '+'}, {0x2500, '-'}, {0x2502, '|'}, {0x2550, '='}, {0x2551, '"'},
               {0x253C, '+'}, {0x0007, 7},   {0x001F, 31},  {0x4E00, '?'}};
  for (const auto &c : cases)
    EXPECT_EQ(tables.FromUnicode(c.Unit, 1252), c.Byte) << c.Unit;
  // Page 437 has its own line-drawing characters, found before the fallback.
  EXPECT_EQ(tables.FromUnicode(0x2554, 437), 0xC9);
}

// Page 4711 is unknown. ToUnicode returns 64 and logs exactly one assertion containing "idx!=-1",
// while the lookups return -1 and null without one being checked.
TEST(UnicodeCases, UnknownCodePageIsReported) {
  INFOLDER here;
  EXPECT_EQ(GetUNICODE().ToUnicode(0x41, 4711), 64);
  EXPECT_EQ(AssertionsLogged("idx!=-1"), 1);
  EXPECT_EQ(GetUNICODE().GetPageIndex(4711), -1);
  EXPECT_EQ(GetUNICODE().GetPageInfo(4711), nullptr);
}

// Pages 1252 and 850 share table index 0, and KOI8-R sits at index 9. A descriptor carries display
// names, the Windows font character set and a character set id.
TEST(UnicodeCases, PageDescriptors) {
  const UNICODE &tables = GetUNICODE();
  EXPECT_EQ(tables.GetPageIndex(1252), 0);
  EXPECT_EQ(tables.GetPageIndex(850), 0);
  EXPECT_EQ(tables.GetPageIndex(UNICODE_CPKOI8R), 9);
  const UNICODEPAGEINFO *info = tables.GetPageInfo(1251);
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->Name, "Latin Cyrillic");
  EXPECT_STREQ(info->AltName, "8859-5");
  EXPECT_EQ(info->FontCharset, RUSSIAN_CHARSET);
  EXPECT_EQ(info->CharsetId, 517);
}

// A known page gives its own set (1251 gives 204, 1250 gives 238, 1253 gives 161). Pages 0 and 850
// give 0, and 437 and 866 give 255. An unknown page gives the fallback, except -1, which gives 1
// whatever the fallback.
TEST(UnicodeCases, FontCharsets) {
  struct {
    int CodePage, Fallback, Expected;
  } cases[] = {{1251, 0, 204}, {999, 7, 7},    {0, 9, 0},      {850, 9, 0}, {437, 0, 255},
               {866, 0, 255},  {1250, 0, 238}, {1253, 0, 161}, {-1, 9, 1},  {65001, 3, 3}};
  for (const auto &c : cases)
    EXPECT_EQ(GetUNICODE().GetFontCharset(c.CodePage, c.Fallback), c.Expected) << c.CodePage;
}

// A null wide pointer gives a null STRING, and an explicit length takes only that many units or
// bytes. "\x80x" with length 2 in page 1252 becomes the euro sign and 'x'. A STRING tagged 1251
// widens 0xC0 to U+0410. FromWide places the euro sign at 0x88 of page 1251 and tags the result.
TEST(UnicodeConversions, NullAndLengths) {
  STRING fromnull(static_cast<const wchar_t *>(nullptr), -1);
  EXPECT_TRUE(fromnull.IsNull());
  STRING part(L"abcdef", 3);
  EXPECT_STREQ(part.Ptr(), "abc");
  WSTRING wide("\x80xyz", 2, 1252);
  EXPECT_EQ(std::wstring(wide.Ptr()), std::wstring(L"\x20ACx"));
  STRING cyrillic("\xC0", 1251);
  EXPECT_EQ(WSTRING(cyrillic).Ptr()[0], 0x0410);
  STRING euro;
  euro.FromWide(L"\x20AC", -1, 1251);
  EXPECT_EQ(static_cast<unsigned char>(euro.Ptr()[0]), 0x88);
  EXPECT_EQ(euro.GetCodePage(), 1251);
}

// GetUNICODE returns the same object each time. After UnicodeShutdown the next call builds one
// again that converts correctly.
TEST(UnicodeConversions, ObjectIsSharedAndRecreated) {
  UNICODE *first = &GetUNICODE();
  EXPECT_EQ(first, &GetUNICODE());
  UnicodeShutdown();
  EXPECT_EQ(GetUNICODE().ToUnicode(0x80, 1252), 0x20AC);
}

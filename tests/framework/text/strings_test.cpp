// STRING and WSTRING: null versus empty, growth, searching, fields, editing and the reports on misuse.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "framework/app/orlix.h"
#include "framework/text/strings.h"
#include "tests/support/testsupport.h"
#include "tests/support/tracecapture.h"

using TESTSUPPORT::AssertionsLogged;
using TESTSUPPORT::INFOLDER;

namespace {

// Null strings show as "<null>", so they differ from "".
std::string Text(const STRING &s) { return s.IsNull() ? std::string("<null>") : std::string(s.Ptr(), s.Length()); }

// Sets ORLIXFAILONNULL for one test and removes it afterwards.
class FAILONNULL {
public:
  // The variable is set for the whole process and removed again when the object is destroyed. The
  // tests below use "1" and "3".
  explicit FAILONNULL(const char *value) { SetEnvironmentVariableA("ORLIXFAILONNULL", value); }
  ~FAILONNULL() { SetEnvironmentVariableA("ORLIXFAILONNULL", nullptr); }
};

} // namespace

// A default STRING and one built from nullptr are null. "" gets a 96-byte buffer with length 0.
// All three count as empty, yet == still tells null from empty.
TEST(StringState, NullAndEmptyDiffer) {
  STRING byDefault, fromNull(static_cast<const char *>(nullptr)), fromEmpty("");
  EXPECT_TRUE(byDefault.IsNull());
  EXPECT_TRUE(fromNull.IsNull());
  EXPECT_FALSE(fromEmpty.IsNull());
  EXPECT_EQ(fromEmpty.Capacity(), 96);
  EXPECT_EQ(fromEmpty.Length(), 0);
  EXPECT_TRUE(byDefault.IsEmpty() && fromNull.IsEmpty() && fromEmpty.IsEmpty());
  EXPECT_TRUE(byDefault == static_cast<const char *>(nullptr));
  EXPECT_FALSE(byDefault == "");
  EXPECT_TRUE(byDefault == fromNull);
  EXPECT_FALSE(byDefault == fromEmpty);
}

// Default changes only a null string, so an empty one stays "".
TEST(StringState, DefaultFillsOnlyANullString) {
  STRING empty(""), null;
  empty.Default(STRING("x"));
  null.Default(STRING("x"));
  EXPECT_EQ(Text(empty), "");
  EXPECT_EQ(Text(null), "x");
}

// Asking a null string for Ptr gives it an empty buffer, so afterwards it is no longer null.
TEST(StringState, PtrTurnsNullIntoEmpty) {
  STRING s;
  ASSERT_NE(s.Ptr(), nullptr);
  EXPECT_FALSE(s.IsNull());
  EXPECT_EQ(s.Length(), 0);
}

// Numbers get small blocks: 16 bytes for an int and 32 for a uint64_t. A copy or an assignment
// keeps code page 866, but passing STRING_CODEPAGE_DEFAULT gives 1252. STRINGBLOCKSIZE sets the
// block size without making a buffer.
TEST(StringState, NumbersAndCopiesKeepTheirSettings) {
  STRING n(-42);
  EXPECT_EQ(Text(n), "-42");
  EXPECT_EQ(n.GetBlockSize(), 16);
  STRING big(static_cast<uint64_t>(18446744073709551615ULL));
  EXPECT_EQ(Text(big), "18446744073709551615");
  EXPECT_EQ(big.GetBlockSize(), 32);
  STRING cyrillic("abc", 866);
  STRING copy(cyrillic);
  EXPECT_EQ(copy.GetCodePage(), 866);
  STRING plain(cyrillic, STRING_CODEPAGE_DEFAULT);
  EXPECT_EQ(plain.GetCodePage(), 1252);
  STRING assigned;
  assigned = cyrillic;
  EXPECT_EQ(assigned.GetCodePage(), 866);
  assigned = STRING();
  EXPECT_TRUE(assigned.IsNull());
  STRING block(STRINGBLOCKSIZE{500});
  EXPECT_TRUE(block.IsNull());
  EXPECT_EQ(block.GetBlockSize(), 500);
}

// A text fits in one block only with two bytes to spare: 94 characters take 96 bytes, but 95
// characters take 192.
TEST(StringGrowth, ShortTextsFitOneBlock) {
  EXPECT_EQ(STRING(std::string(94, 'x').c_str()).Capacity(), 96);
  EXPECT_EQ(STRING(std::string(95, 'x').c_str()).Capacity(), 192);
}

// Growth goes in 96-byte steps up to 1056, then jumps to 2048, 3072, 4096, 6144 and 8192, then
// goes in 4096-byte steps from 12288. The switch to STRINGFLAG_DYNABLOCK must be traced exactly
// once.
TEST(StringGrowth, AppendingByteByByteGrowsInWholeBlocksThenGeometrically) {
  TESTSUPPORT::TRACECAPTURE trace;
  STRING s;
  std::vector<int> sizes;
  for (int i = 0; i < 40000; i++) {
    s.AppendBytes("y", 1);
    if (sizes.empty() || sizes.back() != s.Capacity())
      sizes.push_back(s.Capacity());
  }
  LogitSwitch("/LOGITCLOSE");
  std::vector<int> expected = {96};
  for (int size = 192; size <= 960; size += 96)
    expected.push_back(size);
  for (int size : {1056, 2048, 3072, 4096, 6144, 8192})
    expected.push_back(size);
  for (int size = 12288; size <= 32768; size += 4096)
    expected.push_back(size);
  expected.push_back(36864);
  ASSERT_GE(sizes.size(), expected.size());
  EXPECT_EQ(std::vector<int>(sizes.begin(), sizes.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_TRUE(s.GetFlags() & STRINGFLAG_DYNABLOCK);
  EXPECT_EQ(s.Length(), 40000);
  std::string log = trace.Content();
  const std::string upgrade = "STRING::Make Upgrade String to STRINGFLAG_DYNABLOCK\r\n";
  size_t first = log.find(upgrade);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.find(upgrade, first + 1), std::string::npos);
}

// Make takes its source from inside its own buffer and must copy it before overwriting.
TEST(StringGrowth, MakeFromItsOwnTextIsSafe) {
  STRING s("abcdef");
  s.Make(3, s.Ptr() + 2);
  EXPECT_EQ(Text(s), "cde");
  STRING t(std::string(90, 'a').c_str());
  // 180 bytes no longer fit in 96, so the buffer grows while the source still points into the old
  // one.
  t.AppendBytes(t.Ptr(), 90);
  EXPECT_EQ(Text(t), std::string(180, 'a'));
}

// Pos holds the case-sensitive result for Pos, and IPos the case-insensitive result for iPos.
struct SEARCHCASE {
  const char *Text;
  const char *Needle;
  int Start;
  int Pos;
  int IPos;
};

class StringSearch : public ::testing::TestWithParam<SEARCHCASE> {};

TEST_P(StringSearch, FindsFirstOccurrenceFromStart) {
  const SEARCHCASE &c = GetParam();
  STRING s(c.Text);
  EXPECT_EQ(s.Pos(c.Needle, c.Start), c.Pos);
  EXPECT_EQ(s.iPos(c.Needle, c.Start), c.IPos);
  STRING_SIZE_T index = 99;
  EXPECT_EQ(s.Find(c.Needle, &index, c.Start), c.Pos >= 0);
  // Find writes -1 into the index when nothing is found, replacing the 99 set above.
  EXPECT_EQ(index, c.Pos);
}

// An empty needle is found at 0 in "abc" but not in "". A null text and a start equal to the
// length find nothing. Only iPos finds "cfg" in "Setup.CFG", at 6.
INSTANTIATE_TEST_SUITE_P(Cases, StringSearch,
                         ::testing::Values(SEARCHCASE{"abc", "B", 0, -1, 1}, SEARCHCASE{"abc", "", 0, 0, 0},
                                           SEARCHCASE{"", "", 0, -1, -1}, SEARCHCASE{nullptr, "a", 0, -1, -1},
                                           SEARCHCASE{"abcabc", "bc", 2, 4, 4}, SEARCHCASE{"abc", "c", 3, -1, -1},
                                           SEARCHCASE{"abc", "abcd", 0, -1, -1},
                                           SEARCHCASE{"Setup.CFG", "cfg", 0, -1, 6}));

struct TOKENCASE {
  const char *Text;
  int Index;
  unsigned Flags;
  const char *Expected; // nullptr: a null STRING
};

class StringToken : public ::testing::TestWithParam<TOKENCASE> {};

// Fields are counted from 0, and any character in ";|" ends a field, so two separators in a row
// make an empty field.
TEST_P(StringToken, SplitsAtAnySeparator) {
  const TOKENCASE &c = GetParam();
  STRING field = STRING(c.Text).Token(c.Index, ";|", c.Flags);
  EXPECT_EQ(Text(field), c.Expected ? c.Expected : "<null>");
}

// An index past the last field, or a negative one, gives null unless TOKEN_NOTNULL is set, which
// gives "" instead. TOKEN_REST returns the field together with everything after it. A trailing
// separator adds an empty last field.
INSTANTIATE_TEST_SUITE_P(Cases, StringToken,
                         ::testing::Values(TOKENCASE{"a;;c", 1, 0, ""}, TOKENCASE{"a;;c", 2, 0, "c"},
                                           TOKENCASE{"a;;c", 3, 0, nullptr}, TOKENCASE{"a;;c", 3, TOKEN_NOTNULL, ""},
                                           TOKENCASE{"a;b;c", 1, TOKEN_REST, "b;c"}, TOKENCASE{"a|b;c", 2, 0, "c"},
                                           TOKENCASE{"a;", 1, 0, ""}, TOKENCASE{"", 0, 0, ""},
                                           TOKENCASE{nullptr, 0, 0, nullptr}, TOKENCASE{"abc", -1, 0, nullptr}));

// Mid past the end gives an empty string, not a null one, and counts that run past the end are
// clamped.
TEST(StringExtract, MidLeftRightAndLines) {
  STRING abc("abc");
  STRING beyond = abc.Mid(10);
  EXPECT_FALSE(beyond.IsNull());
  EXPECT_EQ(Text(beyond), "");
  EXPECT_EQ(Text(abc.Right(5)), "abc");
  EXPECT_EQ(Text(abc.Right(2)), "bc");
  EXPECT_EQ(Text(abc.Left(2)), "ab");
  EXPECT_EQ(Text(abc.Mid(1, 1)), "b");
  EXPECT_EQ(Text(abc.Mid(1, 99)), "bc");
  EXPECT_EQ(Text(STRING("one\ntwo").Line(1)), "two");
}

TEST(StringCompare, IgnoresCaseOfAsciiLettersOnly) {
  EXPECT_TRUE(STRING("Setup.CFG") == "setup.cfg");
  EXPECT_TRUE(STRING("Setup.CFG") != "setup.cfx");
  EXPECT_FALSE(STRING("\xC4") == "\xE4"); // A and a with umlaut differ outside ASCII
  EXPECT_TRUE(STRING("abc") < STRING("ABD"));
  EXPECT_TRUE(STRING("b") > STRING("A"));
  EXPECT_TRUE(STRING() < STRING("a")); // compared as "<NULL>"
}

// The order of the C library and of the key/value store: letters fold to lower case, so "_" (between
// the upper- and lower-case letters) sorts before every letter.
TEST(StringCompare, OrdersLikeTheCLibrary) {
  // After folding, "A_" is "a_" and '_' comes before 'a', so it sorts before "aa". "[" sorts
  // before "Z" because "Z" folds to 'z', which comes after '['.
  EXPECT_TRUE(STRING("_x") < STRING("ax"));
  EXPECT_TRUE(STRING("ax") > STRING("_x"));
  EXPECT_TRUE(STRING("A_") < STRING("aa"));
  EXPECT_TRUE(STRING("[") < STRING("Z"));
}

// The bytes to insert are taken before the text moves, so "ef" arrives intact at position 1.
TEST(StringEdit, InsertOfItsOwnTextKeepsTheInsertion) {
  STRING s("abcdef");
  s.Insert(s.Ptr() + 4, 1); // "ef", inserted before its own position
  EXPECT_EQ(Text(s), "aefbcdef");
  STRING whole("xy");
  whole.Insert(whole.Ptr(), 2);
  EXPECT_EQ(Text(whole), "xyxy");
}

TEST(StringEdit, ReplaceResumesAfterTheInsertedText) {
  STRING s("aaa");
  // The search resumes after each inserted "aa", so "aaa" becomes six a's instead of looping. The
  // last argument 1 makes the match case-sensitive, and 0 does not.
  s.Replace("a", "aa", 1);
  EXPECT_EQ(Text(s), "aaaaaa");
  STRING mixed("Path PATH path");
  mixed.Replace("path", "x", 0);
  EXPECT_EQ(Text(mixed), "x x x");
  STRING sensitive("Path PATH path");
  sensitive.Replace("path", "x", 1);
  EXPECT_EQ(Text(sensitive), "Path PATH x");
  STRING untouched("abc");
  untouched.Replace("", "x", 1).Replace(nullptr, "x", 1).Replace("b", "b", 1);
  EXPECT_EQ(Text(untouched), "abc");
  STRING nullto("abc");
  // An empty or null search text changes nothing, and "b" to "b" leaves the text the same. A null
  // replacement inserts "<NULL>".
  nullto.Replace("b", nullptr, 1);
  EXPECT_EQ(Text(nullto), "a<NULL>c");
}

// Strip also accepts the lower-case letters 'b' and 'r'. A null string stays null through Strip,
// ToUpper and ToLower.
TEST(StringEdit, StripCutTruncateInsert) {
  EXPECT_EQ(Text(STRING("  x  ").Strip('B', " \t")), "x");
  EXPECT_EQ(Text(STRING("   ").Strip('b', " \t")), "");
  EXPECT_EQ(Text(STRING("  x  ").Strip('L', " ")), "x  ");
  EXPECT_EQ(Text(STRING("  x  ").Strip('r', " ")), "  x");
  STRING null;
  EXPECT_TRUE(null.Strip('B', " ").ToUpper().ToLower().IsNull());
  // Cut(count, pos) removes count characters starting at pos: Cut(2, 1) removes "bc". A count past
  // the end removes the rest, and a position at the end removes nothing.
  EXPECT_EQ(Text(STRING("abcdef").Cut(2, 1)), "adef");
  EXPECT_EQ(Text(STRING("abcdef").Cut(99, 2)), "ab");
  EXPECT_EQ(Text(STRING("abcdef").Cut(1, 6)), "abcdef");
  EXPECT_EQ(Text(STRING("abcdef").CutLeft(2)), "cdef");
  EXPECT_EQ(Text(STRING("abcdef").CutLeft(10)), "");
  EXPECT_EQ(Text(STRING("abcdef").CutRight(2)), "abcd");
  EXPECT_EQ(Text(STRING("abcdef").Truncate(3)), "abc");
  EXPECT_EQ(Text(STRING("abc").Truncate(10)), "abc");
  EXPECT_EQ(Text(STRING("abc").Insert("X", 1)), "aXbc");
  EXPECT_EQ(Text(STRING("abc").Insert("X", 3)), "abcX");
  // Inserting at the length appends, but inserting beyond the length changes nothing.
  EXPECT_EQ(Text(STRING("abc").Insert("X", 4)), "abc");
  // InsertChars(2, 1, '-') puts two dashes before index 1.
  EXPECT_EQ(Text(STRING("abc").InsertChars(2, 1, '-')), "a--bc");
  EXPECT_EQ(Text(STRING("aBc1").ToUpper()), "ABC1");
  EXPECT_EQ(Text(STRING("AbC1").ToLower()), "abc1");
}

// Append takes only 2 bytes of "bcd", and appending a null STRING adds nothing.
TEST(StringEdit, AppendAndConcatenate) {
  STRING s("a");
  s.Append("bcd", 2).Append(STRING()).Append(STRING("X"));
  EXPECT_EQ(Text(s), "abcX");
  EXPECT_EQ(Text(STRING("a") + "b"), "ab");
  EXPECT_EQ(Text("a" + STRING("b")), "ab");
  EXPECT_EQ(Text(STRING() + STRING("b")), "b");
  EXPECT_EQ(Text(STRING("a") + static_cast<const char *>(nullptr)), "a<NULL>");
  // Concatenation gives the default code page 1252, not the left operand's 866.
  EXPECT_EQ((STRING("a", 866) + "b").GetCodePage(), 1252);
  EXPECT_EQ(Text(STRING().Format("%s-%03d", "x", 7)), "x-007");
  EXPECT_EQ(Text(STRING("n=").AppendFormat("%d", 5)), "n=5");
  STRING self("own");
  EXPECT_EQ(Text(self.Format("%s!", self.Ptr())), "own!") << "an argument pointing into the text itself";
  // A null pointer adds only "<NULL>", however many bytes are asked for.
  EXPECT_EQ(Text(STRING("a").Append(nullptr, 40)), "a<NULL>") << "no bytes past the stand-in text";
  // ToInt reads the leading digits, and a null string gives 0.
  EXPECT_EQ(STRING("42abc").ToInt(), 42);
  EXPECT_DOUBLE_EQ(STRING("2.5").ToFloat(), 2.5);
  EXPECT_EQ(STRING().ToInt(), 0);
}

struct UNESCAPECASE {
  const char *Text;
  BOOL KeepUnknown;
  std::string Expected;
  const char *Report; // condition raised, or nullptr
};

class StringUnescape : public ::testing::TestWithParam<UNESCAPECASE> {};

// With no report expected, no assert.log may exist.
TEST_P(StringUnescape, DecodesKnownEscapes) {
  INFOLDER here;
  const UNESCAPECASE &c = GetParam();
  EXPECT_EQ(Text(STRING(c.Text).Unescape(c.KeepUnknown)), c.Expected);
  if (c.Report)
    EXPECT_EQ(AssertionsLogged(c.Report), 1);
  else
    EXPECT_FALSE(TESTSUPPORT::FileExists("assert.log"));
}

// "\z" gives the byte 0x1a. With KeepUnknown TRUE an unknown escape is kept whole, and with FALSE
// it loses its backslash and is reported. A "\x" without two hex digits is reported and loses its
// backslash, while a lone trailing backslash stays.
INSTANTIATE_TEST_SUITE_P(Cases, StringUnescape,
                         ::testing::Values(UNESCAPECASE{"a\\nb\\r\\t\\\\", TRUE, "a\nb\r\t\\", nullptr},
                                           UNESCAPECASE{"\\z\\x41\\x7e", TRUE,
                                                        "\x1a"
                                                        "A~",
                                                        nullptr},
                                           UNESCAPECASE{"a\\0b", TRUE, std::string("a\0b", 3), nullptr},
                                           UNESCAPECASE{"\\q", TRUE, "\\q", nullptr},
                                           UNESCAPECASE{"\\q", FALSE, "q", "FALSE"},
                                           UNESCAPECASE{"\\xg1", TRUE, "xg1", "isxdigit(xdigit[0])"},
                                           UNESCAPECASE{"\\x4", TRUE, "x4", "isxdigit(xdigit[1])"},
                                           UNESCAPECASE{"end\\", TRUE, "end\\", nullptr}));

// s[3] and both uses of s[5] raise 3 "<StrLen" reports. PtrAt(3), at the length, and PtrAt(0) on a
// null string are allowed, and only PtrAt(4) raises the "<=StrLen" report.
TEST(StringReports, AccessOutsideTheTextIsReportedAndHarmless) {
  INFOLDER here;
  STRING s("abc");
  EXPECT_EQ(s[3], 0);
  s[5] = 'x'; // writes the static stand-in byte, not the text
  EXPECT_EQ(s[5], 0);
  EXPECT_EQ(*s.PtrAt(3), 0);
  EXPECT_EQ(*s.PtrAt(4), 0);
  EXPECT_EQ(Text(s), "abc");
  STRING null;
  ASSERT_NE(null.PtrAt(0), nullptr); // position 0 is in range even without a buffer
  EXPECT_EQ(*null.PtrAt(0), 0);
  EXPECT_EQ(AssertionsLogged("i>=0 && i<this->StrLen"), 3);
  EXPECT_EQ(AssertionsLogged("i>=0 && i<=this->StrLen"), 1);
  EXPECT_NE(TESTSUPPORT::ReadFile("assert.log").find("i= 5, len= 3, buf= abc"), std::string::npos);
}

// Each bad argument is reported once and leaves the text as "abc". The report names the source
// location.
TEST(StringReports, MisuseIsReportedAndChangesNothing) {
  INFOLDER here;
  STRING s("abc");
  s.Truncate(-1).CutLeft(-1).Strip('X', " ");
  EXPECT_EQ(Text(s), "abc");
  EXPECT_EQ(AssertionsLogged("newlength>=0"), 1);
  EXPECT_EQ(AssertionsLogged("howmany>=0"), 1);
  EXPECT_EQ(AssertionsLogged("how=='L' || how=='R' || how=='B'"), 1);
  std::string log = TESTSUPPORT::ReadFile("assert.log");
  EXPECT_NE(log.find("Location : stringedit line"), std::string::npos) << log;
}

// Formatted output longer than STRING_FORMATBUFFER is cut to one byte less than the buffer and
// reported.
TEST(StringReports, OverlongFormatIsCutAndReported) {
  INFOLDER here;
  std::string big(9000, 'z');
  STRING s;
  s.Format("%s", big.c_str());
  EXPECT_EQ(s.Length(), STRING_FORMATBUFFER - 1);
  EXPECT_EQ(AssertionsLogged("rc>=0 && rc<sizeof(buf)-1"), 1);
}

// Under the default policy a null pointer reads as "<NULL>", so Pos(nullptr) finds it at 1 and
// nothing is reported.
TEST(StringNullRule, NullPointersReadAsNullText) {
  INFOLDER here;
  STRING s("x");
  s.Append(static_cast<const char *>(nullptr));
  EXPECT_EQ(Text(s), "x<NULL>");
  EXPECT_EQ(s.Pos(nullptr), 1);
  EXPECT_FALSE(TESTSUPPORT::FileExists("assert.log"));
}

// With "1" a null append adds nothing and nothing is reported.
TEST(StringNullRule, StrictPolicyAppendsNothingAndReportsWhenAsked) {
  INFOLDER here;
  {
    FAILONNULL strict("1");
    STRING s("x");
    s.Append(static_cast<const char *>(nullptr));
    EXPECT_EQ(Text(s), "x");
    EXPECT_FALSE(TESTSUPPORT::FileExists("assert.log"));
  }
  {
    // With "3" the append is also skipped, but it is reported with an "Add. Info" label naming the
    // operation.
    FAILONNULL reporting("3");
    STRING s("x");
    s.Append(static_cast<const char *>(nullptr));
    EXPECT_EQ(Text(s), "x");
    EXPECT_EQ(AssertionsLogged("p!=NULL"), 1);
    EXPECT_NE(TESTSUPPORT::ReadFile("assert.log").find("Add. Info: STRING::Append op1"), std::string::npos);
    // Operations on a null STRING name themselves too.
    STRING null;
    EXPECT_EQ(null.Pos("a"), -1);
    EXPECT_EQ(null.iPos("a"), -1);
    null.ToUpper().ToLower();
    EXPECT_TRUE(null.IsNull());
    std::string log = TESTSUPPORT::ReadFile("assert.log");
    for (const char *label : {"Pos Buffer", "iPos Buffer", "ToUpper", "ToLower"})
      EXPECT_NE(log.find(std::string("Add. Info: ") + label), std::string::npos) << label;
  }
}

// Length and Pos count wide characters, not bytes, and Replace without a case argument still finds
// "b".
TEST(WideString, CountsCharactersAndReplaces) {
  WSTRING w(L"abcabc");
  EXPECT_EQ(w.Length(), 6);
  EXPECT_EQ(w.Pos(L"ca"), 2);
  EXPECT_EQ(w.Pos(L"bc", 2), 4);
  EXPECT_EQ(w.Pos(L"x"), -1);
  w.Replace(L"b", L"bb");
  EXPECT_EQ(std::wstring(w.Ptr()), L"abbcabbc");
  EXPECT_EQ(w.Length(), 8);
  // The count limits the copy to the first 3 characters.
  WSTRING part(L"abcdef", 3);
  EXPECT_EQ(std::wstring(part.Ptr()), L"abc");
  part = L"\x20ac";
  EXPECT_EQ(part.Length(), 1);
  EXPECT_EQ(part.Ptr()[0], 0x20ac);
}

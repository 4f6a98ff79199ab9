// Hexadecimal and Base64 both ways, and whole files read and written by BINARY::Load and BINARY::Save.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "framework/text/strings.h"
#include "tests/support/casename.h"
#include "tests/support/testsupport.h"

using TESTSUPPORT::TEMPFOLDER;

namespace {

// Renders a STRING through Ptr and Length, so embedded zero bytes take part in comparisons. A null
// STRING becomes the marker "<null>", which lets an expectation tell null apart from empty.
std::string Text(const STRING &s) { return s.IsNull() ? "<null>" : std::string(s.Ptr(), s.Length()); }

// Starts from "" rather than a default STRING, so even an empty input gives a non-null STRING.
// AppendBytes copies every byte, zeros included.
STRING Bytes(const std::string &bytes) {
  STRING s("");
  s.AppendBytes(bytes.data(), static_cast<STRING_SIZE_T>(bytes.size()));
  return s;
}

// Deterministic filler where byte i is (i*7+3) truncated to char, e.g. 3, 10, 17, 24, and byte 36
// is 255. Since 7 is odd, any 256 consecutive bytes hold every byte value exactly once.
std::string Pattern(size_t n) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; i++)
    bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

// One raw byte string and its expected encoded text, shared by the Base64 and the hexadecimal
// suites.
struct CODINGCASE {
  std::string Bytes;
  std::string Encoded;
};

class Base64Encode : public ::testing::TestWithParam<CODINGCASE> {};
class Base64Decode : public ::testing::TestWithParam<CODINGCASE> {};
class HexCoding : public ::testing::TestWithParam<CODINGCASE> {};

} // namespace

// Encodes without line breaks, so the letters must match exactly, then decodes the result to check
// that the original bytes come back.
TEST_P(Base64Encode, GivesTheLetters) {
  STRING encoded = Bytes(GetParam().Bytes).ToBase64(FALSE);
  EXPECT_EQ(Text(encoded), GetParam().Encoded);
  EXPECT_EQ(Text(encoded.FromBase64()), GetParam().Bytes);
}

// Two bytes give one '=' and one byte gives two. Empty input gives empty text. The zero and high
// bytes make the letters '/' and '+' appear.
INSTANTIATE_TEST_SUITE_P(Cases, Base64Encode,
                         ::testing::Values(CODINGCASE{"abc", "YWJj"}, CODINGCASE{"ab", "YWI="}, CODINGCASE{"a", "YQ=="},
                                           CODINGCASE{"", ""}, CODINGCASE{std::string("\0\xff\xfe", 3), "AP/+"},
                                           CODINGCASE{"Hello", "SGVsbG8="}));

// Only the decoding direction is checked here, because the noisy inputs do not come back from
// encoding.
TEST_P(Base64Decode, SkipsNoiseAndStopsAtPadding) {
  EXPECT_EQ(Text(STRING(GetParam().Encoded.c_str()).FromBase64()), GetParam().Bytes);
}

// Characters outside the alphabet (CR, LF, space, tab, '*', '$') are skipped. Decoding stops at
// the first '=', so "YQ==YWJj" gives only "a". An unpadded trailing group of two letters ("ZA")
// adds nothing. A single letter before '=' and a leading '=' give no bytes.
INSTANTIATE_TEST_SUITE_P(Cases, Base64Decode,
                         ::testing::Values(CODINGCASE{"abc", "YW\r\nJj"}, CODINGCASE{"abc", "YW Jj"},
                                           CODINGCASE{"abc", "YWJjZA"}, CODINGCASE{"a", "YQ==YWJj"},
                                           CODINGCASE{"ab", "YWI=YWJj"}, CODINGCASE{"", "Y="}, CODINGCASE{"", "=abc"},
                                           CODINGCASE{"", "!!**"}, CODINGCASE{"abc", "Y*W$J\tj"}));

// With line breaks a line holds at most 76 letters, which is 57 bytes (57/3*4). So 57 bytes make 1
// line, 58 make 2, 114 make 2 and 115 make 3. Every non-empty result ends in CRLF, even a single
// short line.
TEST(Base64, LinesOf76Letters) {
  struct {
    size_t Bytes;
    std::string::size_type Lines;
  } cases[] = {{57, 1}, {58, 2}, {114, 2}, {115, 3}, {1, 1}};
  for (const auto &c : cases) {
    std::string bytes = Pattern(c.Bytes);
    std::string broken = Text(Bytes(bytes).ToBase64(TRUE));
    std::string unbroken = Text(Bytes(bytes).ToBase64(FALSE));
    size_t lines = 0;
    // Counts each CRLF, resuming the search two characters past each match.
    for (size_t pos = broken.find("\r\n"); pos != std::string::npos; pos = broken.find("\r\n", pos + 2))
      lines++;
    EXPECT_EQ(lines, c.Lines) << c.Bytes;
    EXPECT_EQ(broken.substr(broken.size() - 2), "\r\n");
    // A full line puts the first CRLF at 76. Shorter data puts it right after all the letters,
    // e.g. 1 byte gives 4 letters and CRLF at 4.
    EXPECT_EQ(broken.find("\r\n"), c.Bytes >= 57 ? 76u : unbroken.size());
    EXPECT_EQ(unbroken.find('\r'), std::string::npos);
    // The broken text decodes back unchanged because decoding skips CR and LF.
    EXPECT_EQ(Text(STRING(broken.c_str()).FromBase64()), bytes);
  }
  // Empty input gives no lone CRLF, and encoding a null STRING still yields a non-null result.
  EXPECT_EQ(Text(STRING("").ToBase64(TRUE)), "");
  EXPECT_FALSE(STRING().ToBase64(TRUE).IsNull());
}

// 100000 bytes encode to 133336 letters over 1755 lines. The encoded STRING carries code page
// 1252.
TEST(Base64, LongDataRoundTrips) {
  std::string bytes = Pattern(100000);
  STRING encoded = Bytes(bytes).ToBase64(TRUE);
  EXPECT_EQ(encoded.GetCodePage(), 1252);
  EXPECT_EQ(Text(encoded.FromBase64()), bytes);
}

// Each byte becomes two lowercase digits, and decoding the pairs returns the bytes.
TEST_P(HexCoding, BothWays) {
  EXPECT_EQ(Text(Bytes(GetParam().Bytes).ToHex()), GetParam().Encoded);
  EXPECT_EQ(Text(STRING(GetParam().Encoded.c_str()).FromHex()), GetParam().Bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, HexCoding,
                         ::testing::Values(CODINGCASE{std::string("\x00\xff\x1a", 3), "00ff1a"}, CODINGCASE{"", ""},
                                           CODINGCASE{"\n", "0a"}, CODINGCASE{"AB", "4142"}));

// A trailing lone digit is dropped ("abc" gives 0xab). Digits are read in either case.
TEST(Hex, OddAndInvalidDigits) {
  EXPECT_EQ(Text(STRING("abc").FromHex()), "\xab");
  EXPECT_EQ(Text(STRING("ABcD").FromHex()), "\xab\xcd");
  // A pair reads its leading hexadecimal digits; a pair without one reads 0.
  EXPECT_EQ(Text(STRING("4zz1").FromHex()), std::string("\x04\x00", 2));
  // A null STRING encodes to empty text, not to the null marker.
  EXPECT_EQ(Text(STRING().ToHex()), "");
}

// "rb" returns the 100000 bytes unchanged, while "r" turns each CRLF into LF as C runtime text
// mode does. An empty file loads as a non-null STRING of length 0.
TEST(BinaryFile, LoadInBinaryAndTextMode) {
  TEMPFOLDER temp;
  std::string path = temp.File("data.bin");
  std::string bytes = Pattern(100000);
  ASSERT_TRUE(TESTSUPPORT::WriteFile(path, bytes));
  STRING content;
  ASSERT_TRUE(content.Load(path.c_str(), "rb"));
  EXPECT_EQ(Text(content), bytes);
  ASSERT_TRUE(TESTSUPPORT::WriteFile(path, "a\r\nb\r\n"));
  ASSERT_TRUE(content.Load(path.c_str(), "r"));
  EXPECT_EQ(Text(content), "a\nb\n");
  ASSERT_TRUE(TESTSUPPORT::WriteFile(path, ""));
  ASSERT_TRUE(content.Load(path.c_str(), "rb"));
  EXPECT_FALSE(content.IsNull());
  EXPECT_EQ(content.Length(), 0);
}

// Load returns FALSE for a missing file and does not touch the STRING it was called on.
TEST(BinaryFile, MissingFileLeavesTheContent) {
  TEMPFOLDER temp;
  STRING content("kept");
  EXPECT_FALSE(content.Load(temp.File("missing.bin").c_str(), "rb"));
  EXPECT_EQ(Text(content), "kept");
}

// "w" writes each LF as CRLF, and "wb" writes the bytes as they are. Saving an empty or a null
// STRING leaves an existing but empty file. A path through folders that do not exist makes Save
// return FALSE.
TEST(BinaryFile, SaveInBinaryAndTextMode) {
  TEMPFOLDER temp;
  std::string path = temp.File("out.txt");
  EXPECT_TRUE(STRING("a\nb").Save(path.c_str(), "w"));
  EXPECT_EQ(TESTSUPPORT::ReadFile(path), "a\r\nb");
  std::string bytes = Pattern(70000);
  EXPECT_TRUE(Bytes(bytes).Save(path.c_str(), "wb"));
  EXPECT_EQ(TESTSUPPORT::ReadFile(path), bytes);
  EXPECT_TRUE(STRING("").Save(path.c_str(), "wb"));
  EXPECT_TRUE(TESTSUPPORT::FileExists(path));
  EXPECT_EQ(TESTSUPPORT::ReadFile(path), "");
  EXPECT_TRUE(STRING().Save(path.c_str(), "wb"));
  EXPECT_EQ(TESTSUPPORT::ReadFile(path), "");
  EXPECT_FALSE(STRING("x").Save(temp.File("no\\such\\folder\\f.txt").c_str(), "wb"));
}

// The handle shares only reading, so opening the file again for writing fails. Save returns FALSE
// and the file keeps "first", which is read back after the handle is closed.
TEST(BinaryFile, SaveIsRefusedWhileAnotherWriterHoldsTheFile) {
  TEMPFOLDER temp;
  std::string path = temp.File("held.txt");
  ASSERT_TRUE(STRING("first").Save(path.c_str(), "wb"));
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(STRING("second").Save(path.c_str(), "wb"));
  CloseHandle(held);
  STRING content;
  ASSERT_TRUE(content.Load(path.c_str(), "rb"));
  EXPECT_EQ(Text(content), "first");
}

// Name labels the case in test output via CASENAME. File is the raw bytes written to disk, and
// Text is the expected STRING after LoadText.
struct TEXTFILECASE {
  const char *Name;
  std::string File;
  std::string Text; // in code page 1252
};

class TextFile : public ::testing::TestWithParam<TEXTFILECASE> {};

// A file saved as UTF-8 or UTF-16 reads as the characters written; one in code page 1252 as it is.
TEST_P(TextFile, ReadsAsCodePage1252) {
  TEMPFOLDER temp;
  std::string path = temp.File("text.cfg");
  ASSERT_TRUE(TESTSUPPORT::WriteFile(path, GetParam().File));
  // Seeded with "unchanged" so that a load which writes nothing shows up as a mismatch.
  STRING text("unchanged");
  ASSERT_TRUE(text.LoadText(path.c_str()));
  EXPECT_EQ(Text(text), GetParam().Text);
}

// UTF-8 ü and the euro sign map to 0xFC and 0x80 of page 1252. Characters with no byte there
// become one '?' each, a four-byte sequence included. Line ends CRLF become LF in 8-bit files. In
// UTF-16, U+201A maps to 0x82 and CR LF pass unchanged. A trailing odd byte is dropped, so "N\0="
// gives "N". An empty file gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFile,
    ::testing::Values(
        TEXTFILECASE{"ascii", "Name=Notes\r\n", "Name=Notes\n"},
        TEXTFILECASE{"codepage1252",
                     "Name=B\xfc"
                     "cher \x80 1\r\n",
                     "Name=B\xfc"
                     "cher \x80 1\n"},
        TEXTFILECASE{"utf8",
                     "Name=B\xc3\xbc"
                     "cher \xe2\x82\xac 1\r\n",
                     "Name=B\xfc"
                     "cher \x80 1\n"},
        TEXTFILECASE{"utf8mark",
                     "\xef\xbb\xbfName=B\xc3\xbc"
                     "cher\n",
                     "Name=B\xfc"
                     "cher\n"},
        TEXTFILECASE{"utf8markonly", "\xef\xbb\xbf", ""},
        // A mark says UTF-8: a stray byte in it is taken as code page 1252 rather than lost.
        TEXTFILECASE{"utf8markstraybyte", "\xef\xbb\xbf\xc3\xbc \xfc", "\xfc \xfc"},
        TEXTFILECASE{"utf8outsidethepage", "\xe4\xb8\x80\xf0\x9f\x98\x80 \xc3\xa9", "?? \xe9"},
        // Without a mark only well-formed UTF-8 counts: overlong forms, surrogates and cut sequences do not.
        TEXTFILECASE{"overlong",
                     "a\xc0\xaf"
                     "b\xc3\xbc",
                     "a\xc0\xaf"
                     "b\xc3\xbc"},
        TEXTFILECASE{"surrogate", "\xed\xa0\x80\xc3\xbc", "\xed\xa0\x80\xc3\xbc"},
        TEXTFILECASE{"cutshort", "\xc3\xbc\xe2\x82", "\xc3\xbc\xe2\x82"},
        TEXTFILECASE{"utf16le", std::string("\xff\xfeN\0=\0\xfc\0\x1a\x20\r\0\n\0x\0", 16), "N=\xfc\x82\r\nx"},
        TEXTFILECASE{"utf16be", std::string("\xfe\xff\0N\0=\0\xfc\0\n\0x", 12), "N=\xfc\nx"},
        TEXTFILECASE{"utf16oddbyte", std::string("\xff\xfeN\0=", 5), "N"}, TEXTFILECASE{"empty", "", ""}),
    TESTSUPPORT::CASENAME());

// LoadText returns FALSE for a missing file and keeps the earlier content.
TEST(TextFile, MissingFileLeavesTheContent) {
  TEMPFOLDER temp;
  STRING text("kept");
  EXPECT_FALSE(text.LoadText(temp.File("missing.cfg").c_str()));
  EXPECT_EQ(Text(text), "kept");
}

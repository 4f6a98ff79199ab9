// MD5, HMAC-MD5 and Base64 against the published test vectors (RFC 1321, RFC 2202, RFC 4648). Pure:
// built for Windows and natively (tests/framework/text/native).
#include <gtest/gtest.h>

#include <string>

#include "framework/text/base64.h"
#include "framework/text/md5.h"

namespace {

// Two lowercase digits per byte, the high nibble first.
std::string Hex(const unsigned char *bytes, size_t n) {
  static const char DIGITS[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; i++) {
    out += DIGITS[bytes[i] >> 4];
    out += DIGITS[bytes[i] & 15];
  }
  return out;
}

std::string Md5Hex(const std::string &text) {
  unsigned char digest[MD5_DIGESTSIZE];
  MD5::Digest(text.data(), text.size(), digest);
  return Hex(digest, sizeof(digest));
}

// Also used for Base64, where Digest holds the encoded text.
struct VECTOR {
  const char *Input;
  const char *Digest;
};

class Md5Vectors : public ::testing::TestWithParam<VECTOR> {};

TEST_P(Md5Vectors, MatchRfc1321) { EXPECT_EQ(Md5Hex(GetParam().Input), GetParam().Digest); }

INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Md5Vectors,
    ::testing::Values(VECTOR{"", "d41d8cd98f00b204e9800998ecf8427e"}, VECTOR{"a", "0cc175b9c0f1b6a831c399e269772661"},
                      VECTOR{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                      VECTOR{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                      VECTOR{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                      VECTOR{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                             "d174ab98d277d9f5a5611c2c9f419d9f"},
                      VECTOR{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                             "57edf4a22be3c955ac49da2e2107b67a"}));

// Pieces of every size give the digest of the whole, across the 64-byte blocks and the padding edge.
TEST(Md5, PiecewiseEqualsWhole) {
  // 300 letters cycling a to z. In MD5 padding, 55 bytes plus the marker byte and the 8 length
  // bytes fill one 64-byte block, while 56 needs a second block.
  std::string text;
  for (int i = 0; i < 300; i++)
    text += static_cast<char>('a' + i % 26);
  for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 300u}) {
    for (size_t piece : {1u, 7u, 64u}) {
      MD5 md5;
      for (size_t at = 0; at < length; at += piece)
        md5.Update(text.data() + at, std::min(piece, length - at));
      unsigned char digest[MD5_DIGESTSIZE];
      md5.Final(digest);
      EXPECT_EQ(Hex(digest, sizeof(digest)), Md5Hex(text.substr(0, length))) << length << "/" << piece;
    }
  }
}

struct HMACVECTOR {
  std::string Key;
  std::string Data;
  const char *Digest;
};

class HmacVectors : public ::testing::TestWithParam<HMACVECTOR> {};

TEST_P(HmacVectors, MatchRfc2202) {
  unsigned char digest[MD5_DIGESTSIZE];
  HmacMd5(GetParam().Key.data(), GetParam().Key.size(), GetParam().Data.data(), GetParam().Data.size(), digest);
  EXPECT_EQ(Hex(digest, sizeof(digest)), GetParam().Digest);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc2202, HmacVectors,
    ::testing::Values(
        HMACVECTOR{std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        HMACVECTOR{"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        HMACVECTOR{std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
        HMACVECTOR{std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15"
                               "\x16\x17\x18\x19",
                               25),
                   std::string(50, '\xcd'), "697eaf0aca3a3aea3a75164746ffaa79"},
        HMACVECTOR{std::string(16, '\x0c'), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
        // Keys longer than a block are reduced to their MD5 first.
        HMACVECTOR{std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
                   "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        HMACVECTOR{std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
                   "6f630fad67cda0ee1fb1f562db3aa53e"}));

std::string Encode(const std::string &bytes, bool linebreaks) {
  // The buffer is filled with '?' at the predicted size. Base64Encode must return exactly that
  // size.
  std::string out(Base64EncodedSize(bytes.size(), linebreaks), '?');
  size_t n = Base64Encode(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), linebreaks, &out[0]);
  EXPECT_EQ(n, out.size());
  return out;
}

std::string Decode(const std::string &text) {
  // Base64DecodedRoom is the room allowed for decoding; the text is then cut to the count
  // returned.
  std::string out(Base64DecodedRoom(text.size()), '\0');
  out.resize(Base64Decode(reinterpret_cast<const unsigned char *>(text.data()), text.size(),
                          reinterpret_cast<unsigned char *>(&out[0])));
  return out;
}

class Base64Vectors : public ::testing::TestWithParam<VECTOR> {};

TEST_P(Base64Vectors, MatchRfc4648BothWays) {
  EXPECT_EQ(Encode(GetParam().Input, false), GetParam().Digest);
  EXPECT_EQ(Decode(GetParam().Digest), GetParam().Input);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         ::testing::Values(VECTOR{"", ""}, VECTOR{"f", "Zg=="}, VECTOR{"fo", "Zm8="},
                                           VECTOR{"foo", "Zm9v"}, VECTOR{"foob", "Zm9vYg=="},
                                           VECTOR{"fooba", "Zm9vYmE="}, VECTOR{"foobar", "Zm9vYmFy"}));

TEST(Base64, MailLinesHold76LettersAndEndWithALineBreak) {
  // 57 bytes make one full 76-letter line plus CRLF. The 58th byte adds 4 letters with padding and
  // a final CRLF: 84 in all.
  std::string encoded = Encode(std::string(58, 'x'), true);
  ASSERT_EQ(encoded.size(), 76u + 2 + 4 + 2);
  EXPECT_EQ(encoded.substr(76, 2), "\r\n");
  EXPECT_EQ(encoded.substr(encoded.size() - 2), "\r\n");
  EXPECT_EQ(Decode(encoded), std::string(58, 'x'));
  // 57 bytes fill exactly one line: 76 letters plus CRLF is 78.
  EXPECT_EQ(Encode(std::string(57, 'x'), true).size(), 78u);
}

TEST(Base64, DecodingSkipsForeignLettersAndStopsAtPadding) {
  // CR, LF and the space are skipped.
  EXPECT_EQ(Decode("Zm9v\r\n YmFy"), "foobar");
  // Decoding stops at the first padding, so "Zm9v" after it is ignored.
  EXPECT_EQ(Decode("Zg==Zm9v"), "f");
  // A lone trailing letter carries only 6 bits and yields no byte.
  EXPECT_EQ(Decode("Zm9vY"), "foo");
}

} // namespace

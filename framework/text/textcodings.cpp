// The text encodings of binary data: lower-case hexadecimal and Base64, both ways.
#include "framework/text/base64.h"
#include "framework/text/strings.h"

namespace {

// HEXDIGITS holds the sixteen lower-case digits, indexed by a nibble's value.
const char HEXDIGITS[] = "0123456789abcdef";

// Returns the value 0 to 15 of one hexadecimal digit, or -1 for any other character; setting bit
// 0x20 folds 'A' to 'F' onto 'a' to 'f', so both cases read alike.
int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
    return (c | 0x20) - 'a' + 10;
  return -1;
}

// The leading hexadecimal digits of a pair; a pair that starts with none reads as 0.
unsigned char HexPair(char first, char second) {
  int high = HexDigit(first);
  if (high < 0)
    return 0;
  int low = HexDigit(second);
  // A valid first digit with an invalid second keeps only the first: "7z" gives 7, while "7f"
  // gives 127.
  return static_cast<unsigned char>(low < 0 ? high : high * 16 + low);
}

} // namespace

STRING STRING::ToHex() const {
  STRING result("");
  for (STRING_SIZE_T i = 0; i < StrLen; i++) {
    unsigned char byte = static_cast<unsigned char>(Buffer[i]);
    // The high nibble picks the first digit and the low nibble the second: byte 0xA5 becomes "a5",
    // so the result is twice as long as the input.
    char digits[2] = {HEXDIGITS[byte >> 4], HEXDIGITS[byte & 15]};
    result.AppendBytes(digits, 2);
  }
  return result;
}

STRING STRING::FromHex() const {
  STRING result("");
  // Digits are read in pairs; an odd last character has no partner and is not read.
  for (STRING_SIZE_T i = 0; i + 1 < StrLen; i += 2) {
    char byte = static_cast<char>(HexPair(Buffer[i], Buffer[i + 1]));
    result.AppendBytes(&byte, 1);
  }
  return result;
}

STRING STRING::ToBase64(BOOL linebreaks) const {
  size_t size = Base64EncodedSize(static_cast<size_t>(StrLen), linebreaks != FALSE);
  STRING result("");
  result.Make(static_cast<STRING_SIZE_T>(size), nullptr);
  Base64Encode(Data(), static_cast<size_t>(StrLen), linebreaks != FALSE, result.Buffer);
  return result;
}

STRING STRING::FromBase64() const {
  STRING result("");
  result.Make(static_cast<STRING_SIZE_T>(Base64DecodedRoom(static_cast<size_t>(StrLen))), nullptr);
  size_t n = Base64Decode(Data(), static_cast<size_t>(StrLen), reinterpret_cast<unsigned char *>(result.Buffer));
  result.Make(static_cast<STRING_SIZE_T>(n), nullptr);
  return result;
}

// The text encodings of binary data: lower-case hexadecimal and Base64, both ways.
#include "framework/text/strings.h"

#define BASE64_LINELETTERS 76
#define BASE64_INVALID 0xFF
#define BASE64_PENDING 128
#define BASE64_FLUSHAT 124

namespace {

const char HEXDIGITS[] = "0123456789abcdef";
const char BASE64ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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
  return static_cast<unsigned char>(low < 0 ? high : high * 16 + low);
}

// "=" reads 0 and the 64 letters 1 to 64, so a value minus one is a letter's bits or the padding mark -1.
struct BASE64REVERSE {
  unsigned char Value[256];
  BASE64REVERSE() {
    for (unsigned char &value : Value)
      value = BASE64_INVALID;
    Value[static_cast<unsigned char>('=')] = 0;
    for (int i = 0; i < 64; i++)
      Value[static_cast<unsigned char>(BASE64ALPHABET[i])] = static_cast<unsigned char>(i + 1);
  }
};

const BASE64REVERSE &Base64Reverse() {
  static const BASE64REVERSE table;
  return table;
}

void EncodeGroup(const unsigned char *bytes, int n, char *letters) {
  unsigned bits = static_cast<unsigned>(bytes[0]) << 16;
  if (n > 1)
    bits |= static_cast<unsigned>(bytes[1]) << 8;
  if (n > 2)
    bits |= bytes[2];
  letters[0] = BASE64ALPHABET[(bits >> 18) & 63];
  letters[1] = BASE64ALPHABET[(bits >> 12) & 63];
  letters[2] = n > 1 ? BASE64ALPHABET[(bits >> 6) & 63] : '=';
  letters[3] = n > 2 ? BASE64ALPHABET[bits & 63] : '=';
}

// Collects decoded bytes and appends them to the result in pieces.
class BASE64OUTPUT {
public:
  explicit BASE64OUTPUT(STRING &result) : Result(result), Count(0) {}
  ~BASE64OUTPUT() { Flush(); }
  BASE64OUTPUT(const BASE64OUTPUT &) = delete;
  BASE64OUTPUT &operator=(const BASE64OUTPUT &) = delete;

  // Writes the first n bytes of the 24 bits of a group.
  void Group(unsigned bits, int n) {
    for (int i = 0; i < n; i++)
      Pending[Count++] = static_cast<char>((bits >> (16 - 8 * i)) & 0xFF);
    if (Count > BASE64_FLUSHAT)
      Flush();
  }

private:
  void Flush() {
    Result.AppendBytes(Pending, Count);
    Count = 0;
  }

  STRING &Result;
  char Pending[BASE64_PENDING];
  int Count;
};

void DecodeBase64(const unsigned char *text, STRING_SIZE_T length, STRING &result) {
  BASE64OUTPUT output(result);
  const BASE64REVERSE &reverse = Base64Reverse();
  unsigned bits = 0;
  int letters = 0;
  for (STRING_SIZE_T i = 0; i < length; i++) {
    unsigned char value = reverse.Value[text[i]];
    if (value == BASE64_INVALID)
      continue;
    if (value == 0) {
      // Padding ends the text: the letters before it carry letters - 1 whole bytes.
      output.Group(bits << (6 * (4 - letters)), letters > 1 ? letters - 1 : 0);
      return;
    }
    bits = (bits << 6) | (value - 1u);
    if (++letters == 4) {
      output.Group(bits, 3);
      bits = 0;
      letters = 0;
    }
  }
}

} // namespace

STRING STRING::ToHex() const {
  STRING result("");
  for (STRING_SIZE_T i = 0; i < StrLen; i++) {
    unsigned char byte = static_cast<unsigned char>(Buffer[i]);
    char digits[2] = {HEXDIGITS[byte >> 4], HEXDIGITS[byte & 15]};
    result.AppendBytes(digits, 2);
  }
  return result;
}

STRING STRING::FromHex() const {
  STRING result("");
  for (STRING_SIZE_T i = 0; i + 1 < StrLen; i += 2) {
    char byte = static_cast<char>(HexPair(Buffer[i], Buffer[i + 1]));
    result.AppendBytes(&byte, 1);
  }
  return result;
}

STRING STRING::ToBase64(BOOL linebreaks) const {
  STRING_SIZE_T letters = StrLen / 3 * 4;
  STRING result(STRINGBLOCKSIZE{letters + letters / BASE64_LINELETTERS * 2 + 5});
  result.Make(0, "");
  const unsigned char *bytes = Data();
  int online = 0;
  for (STRING_SIZE_T i = 0; i < StrLen; i += 3) {
    char group[4];
    EncodeGroup(bytes + i, StrLen - i < 3 ? StrLen - i : 3, group);
    result.AppendBytes(group, 4);
    online += 4;
    BOOL last = i + 3 >= StrLen;
    if (linebreaks && (online == BASE64_LINELETTERS || last)) {
      result.AppendBytes("\r\n", 2);
      online = 0;
    }
  }
  return result;
}

STRING STRING::FromBase64() const {
  STRING result("");
  DecodeBase64(Data(), StrLen, result);
  return result;
}

// Base64 both ways, with the optional 76-letter lines of mail bodies.
#include "framework/text/base64.h"

#define BASE64_INVALID 0xFF

namespace {

const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// "=" reads 0 and the 64 letters 1 to 64, so a value minus one is a letter's bits or the padding mark -1.
struct REVERSE {
  unsigned char Value[256];
  REVERSE() {
    for (unsigned char &value : Value)
      value = BASE64_INVALID;
    Value[static_cast<unsigned char>('=')] = 0;
    for (int i = 0; i < 64; i++)
      Value[static_cast<unsigned char>(ALPHABET[i])] = static_cast<unsigned char>(i + 1);
  }
};

const REVERSE &Reverse() {
  static const REVERSE table;
  return table;
}

void EncodeGroup(const unsigned char *bytes, size_t n, char *letters) {
  unsigned bits = static_cast<unsigned>(bytes[0]) << 16;
  if (n > 1)
    bits |= static_cast<unsigned>(bytes[1]) << 8;
  if (n > 2)
    bits |= bytes[2];
  letters[0] = ALPHABET[(bits >> 18) & 63];
  letters[1] = ALPHABET[(bits >> 12) & 63];
  letters[2] = n > 1 ? ALPHABET[(bits >> 6) & 63] : '=';
  letters[3] = n > 2 ? ALPHABET[bits & 63] : '=';
}

// Writes the first n bytes of the 24 bits of a group.
size_t PutGroup(unsigned bits, int n, unsigned char *bytes) {
  for (int i = 0; i < n; i++)
    bytes[i] = static_cast<unsigned char>((bits >> (16 - 8 * i)) & 0xFF);
  return static_cast<size_t>(n);
}

} // namespace

size_t Base64EncodedSize(size_t length, bool linebreaks) {
  size_t letters = (length + 2) / 3 * 4;
  if (!linebreaks || letters == 0)
    return letters;
  return letters + (letters + BASE64_LINELETTERS - 1) / BASE64_LINELETTERS * 2;
}

size_t Base64Encode(const unsigned char *bytes, size_t length, bool linebreaks, char *letters) {
  size_t out = 0;
  int online = 0;
  for (size_t i = 0; i < length; i += 3) {
    EncodeGroup(bytes + i, length - i < 3 ? length - i : 3, letters + out);
    out += 4;
    online += 4;
    if (linebreaks && (online == BASE64_LINELETTERS || i + 3 >= length)) {
      letters[out++] = '\r';
      letters[out++] = '\n';
      online = 0;
    }
  }
  return out;
}

size_t Base64Decode(const unsigned char *text, size_t length, unsigned char *bytes) {
  const REVERSE &reverse = Reverse();
  size_t out = 0;
  unsigned bits = 0;
  int letters = 0;
  for (size_t i = 0; i < length; i++) {
    unsigned char value = reverse.Value[text[i]];
    if (value == BASE64_INVALID)
      continue;
    if (value == 0) {
      // Padding ends the text: the letters before it carry letters - 1 whole bytes.
      return out + PutGroup(bits << (6 * (4 - letters)), letters > 1 ? letters - 1 : 0, bytes + out);
    }
    bits = (bits << 6) | (value - 1u);
    if (++letters == 4) {
      out += PutGroup(bits, 3, bytes + out);
      bits = 0;
      letters = 0;
    }
  }
  return out;
}

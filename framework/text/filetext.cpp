// Text files that editors save in Unicode, read as the system's 8-bit text.
#include <vector>

#include "framework/app/orlix.h"
#include "framework/text/strings.h"
#include "framework/text/unicode.h"

namespace {

const unsigned char UTF8MARK[] = {0xEF, 0xBB, 0xBF};
const unsigned char UTF16LEMARK[] = {0xFF, 0xFE};
const unsigned char UTF16BEMARK[] = {0xFE, 0xFF};
// Characters beyond UTF-16's first plane have no place in any 8-bit page.
const wchar_t NOCHARACTER = L'?';

BOOL BeginsWith(const BINARY &bytes, const unsigned char *mark, STRING_SIZE_T length) {
  if (bytes.Length() < length)
    return FALSE;
  for (STRING_SIZE_T i = 0; i < length; i++)
    if (bytes.Data()[i] != mark[i])
      return FALSE;
  return TRUE;
}

BOOL IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at text (1 to 4) with its code point in point; 0 for a
// malformed one (overlong, a surrogate, beyond U+10FFFF, cut short).
int Utf8Sequence(const unsigned char *text, STRING_SIZE_T left, uint32_t *point) {
  unsigned char lead = text[0];
  int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || length > left)
    return 0;
  uint32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (int i = 1; i < length; i++) {
    if (!IsContinuation(text[i]))
      return 0;
    code = (code << 6) | (text[i] & 0x3F);
  }
  static const uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < SMALLEST[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
    return 0;
  *point = code;
  return length;
}

wchar_t Unit(uint32_t point) { return point > 0xFFFF ? NOCHARACTER : static_cast<wchar_t>(point); }

// A malformed byte is taken as a character of code page 1252 when lenient, else ends the decoding.
BOOL DecodeUtf8(const unsigned char *text, STRING_SIZE_T length, BOOL lenient, std::vector<wchar_t> &units) {
  for (STRING_SIZE_T i = 0; i < length;) {
    uint32_t point = 0;
    int used = Utf8Sequence(text + i, length - i, &point);
    if (used == 0 && !lenient)
      return FALSE;
    units.push_back(used ? Unit(point) : static_cast<wchar_t>(GetUNICODE().ToUnicode(text[i], STRING_CODEPAGE_DEFAULT)));
    i += used ? used : 1;
  }
  return TRUE;
}

void DecodeUtf16(const unsigned char *text, STRING_SIZE_T length, BOOL bigendian, std::vector<wchar_t> &units) {
  for (STRING_SIZE_T i = 0; i + 1 < length; i += 2)
    units.push_back(static_cast<wchar_t>(bigendian ? text[i] << 8 | text[i + 1] : text[i + 1] << 8 | text[i]));
}

BOOL HasHighBytes(const BINARY &bytes) {
  for (STRING_SIZE_T i = 0; i < bytes.Length(); i++)
    if (bytes.Data()[i] >= 0x80)
      return TRUE;
  return FALSE;
}

STRING Narrow(const std::vector<wchar_t> &units) {
  STRING text("");
  if (!units.empty())
    text.FromWide(units.data(), static_cast<STRING_SIZE_T>(units.size()), STRING_CODEPAGE_DEFAULT);
  return text;
}

} // namespace

BOOL BINARY::IsUtf16Text() const {
  return BeginsWith(*this, UTF16LEMARK, sizeof(UTF16LEMARK)) || BeginsWith(*this, UTF16BEMARK, sizeof(UTF16BEMARK));
}

STRING BINARY::TextFromFile() const {
  const unsigned char *bytes = Data();
  std::vector<wchar_t> units;
  if (BeginsWith(*this, UTF8MARK, sizeof(UTF8MARK))) {
    DecodeUtf8(bytes + sizeof(UTF8MARK), Length() - static_cast<STRING_SIZE_T>(sizeof(UTF8MARK)), TRUE, units);
    LOGIT("BINARY::TextFromFile UTF-8 with its byte-order mark, %d characters\n", static_cast<int>(units.size()));
    return Narrow(units);
  }
  if (IsUtf16Text()) {
    DecodeUtf16(bytes + 2, Length() - 2, bytes[0] == UTF16BEMARK[0], units);
    LOGIT("BINARY::TextFromFile UTF-16, %d characters\n", static_cast<int>(units.size()));
    return Narrow(units);
  }
  // Code page 1252 text almost never forms well-formed UTF-8 sequences, so a file that does is UTF-8.
  if (HasHighBytes(*this) && DecodeUtf8(bytes, Length(), FALSE, units)) {
    LOGIT("BINARY::TextFromFile UTF-8, %d characters\n", static_cast<int>(units.size()));
    return Narrow(units);
  }
  STRING text;
  if (!IsNull())
    text.Make(Length(), bytes);
  return text;
}

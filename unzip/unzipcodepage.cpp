// Conversion of UTF-8 member names to the system's code page.
#include "unzip/unzipcodepage.h"

#include <windows.h>

#include <vector>

namespace {

bool IsAscii(const std::string &name) {
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  return true;
}

// False when the text is no valid UTF-8 or a character has no exact counterpart: a look-alike
// could name another file, or a device.
bool Utf8ToCodePage(const std::string &utf8, std::string *converted) {
  int length = static_cast<int>(utf8.size());
  int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (wide <= 0)
    return false;
  std::vector<wchar_t> text(static_cast<size_t>(wide));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, text.data(), wide);
  BOOL lossy = FALSE;
  int narrow = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wide, nullptr, 0, nullptr, &lossy);
  if (narrow <= 0 || lossy)
    return false;
  converted->assign(static_cast<size_t>(narrow), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wide, &(*converted)[0], narrow, nullptr, &lossy);
  return !lossy;
}

// In a multibyte code page the second byte of a character may be "\" or a letter, which the name
// checks, taking a byte at a time, would misread: there names stay as stored, as they always did.
bool SingleByteCodePage() {
  CPINFO info;
  return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
}

} // namespace

void UnzipNameToCodePage(ZIPMEMBER *member) {
  if (!(member->header.flags & ZIPFORMAT_FLAG_UTF8) || IsAscii(member->name) || !SingleByteCodePage())
    return;
  std::string converted;
  if (Utf8ToCodePage(member->name, &converted))
    member->name = converted;
  else
    member->foreignName = true;
}

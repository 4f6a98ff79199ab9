// Reads and plants registry values for the tests.
#include "tests/support/registryvalues.h"

namespace TESTSUPPORT {

// Values are read by index from 0 until RegEnumValueA fails. Any failure ends the list at that
// point, including a value whose name is over 255 characters or whose data is over 8192 bytes.
REGVALUES RegistryValues(HKEY root, const std::string &key) {
  REGVALUES values;
  HKEY hkey;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
    return values;
  for (DWORD i = 0;; i++) {
    char name[256];
    BYTE data[8192];
    DWORD namesize = sizeof(name), datasize = sizeof(data), type = 0;
    if (RegEnumValueA(hkey, i, name, &namesize, nullptr, &type, data, &datasize) != ERROR_SUCCESS)
      break;
    // The data is taken with the full size the registry reports, and trailing NULs are then
    // dropped. A REG_SZ "abc" stored as 4 bytes with its terminator comes back as "abc"; values of
    // other types keep their raw bytes.
    std::string text(reinterpret_cast<char *>(data), datasize);
    while (!text.empty() && text.back() == '\0')
      text.pop_back();
    // Every type other than REG_SZ, REG_EXPAND_SZ included, gets the suffix on its name.
    values.push_back({std::string(name) + (type == REG_SZ ? "" : "(not REG_SZ)"), text});
  }
  RegCloseKey(hkey);
  return values;
}

// Two calls: the first only asks for the size in bytes, terminator included, and the second reads
// into a string of that size.
std::string RegistryText(HKEY root, const std::string &key, const std::string &name) {
  DWORD size = 0;
  if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS)
    return "<none>";
  std::string text(size, '\0');
  if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, &text[0], &size) != ERROR_SUCCESS)
    return "<none>";
  // The second call reports the bytes it actually wrote. The terminator it counts is then
  // stripped, along with any other trailing NULs.
  text.resize(size);
  while (!text.empty() && text.back() == '\0')
    text.pop_back();
  return text;
}

bool RegistryKeyExists(HKEY root, const std::string &key) {
  HKEY hkey;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
    return false;
  RegCloseKey(hkey);
  return true;
}

bool WriteRegistryTexts(HKEY root, const std::string &key, const REGVALUES &values) {
  HKEY hkey = nullptr;
  if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hkey, nullptr) != ERROR_SUCCESS)
    return false;
  bool written = true;
  // The call comes before "&& written", so each value is still attempted after an earlier one
  // failed. The size is one more than the text so that the stored value keeps its terminator.
  for (const auto &value : values)
    written = RegSetValueExA(hkey, value.first.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(value.second.c_str()),
                             static_cast<DWORD>(value.second.size() + 1)) == ERROR_SUCCESS &&
              written;
  RegCloseKey(hkey);
  return written;
}

} // namespace TESTSUPPORT

// Registry values as the tests read and plant them: texts, "<none>" for a value that is not there.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace TESTSUPPORT {

typedef std::vector<std::pair<std::string, std::string>> REGVALUES;

// The values of a key in the order the registry keeps them, each name followed by "(not REG_SZ)" when the
// value holds no text; empty when the key is missing.
REGVALUES RegistryValues(HKEY root, const std::string &key);
// The text of value name of key (the key's default value when name is empty); "<none>" when the key or
// the value is missing or the value holds no text.
std::string RegistryText(HKEY root, const std::string &key, const std::string &name = std::string());
bool RegistryKeyExists(HKEY root, const std::string &key);
// Writes the values as texts, making the key where it is missing; false when a write fails.
bool WriteRegistryTexts(HKEY root, const std::string &key, const REGVALUES &values);

} // namespace TESTSUPPORT

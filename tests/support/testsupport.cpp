// Temporary folders and file helpers for the tests, on the real file system of the Wine prefix.
#include "tests/support/testsupport.h"

#include "framework/app/approot.h"
#include "framework/app/orlix.h"
#include "framework/os/osysfile.h"

#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace TESTSUPPORT {

// The search pattern folder\* also yields "." and "..", which are skipped.
void EmptyFolder(const std::string &folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..")
        continue;
      std::string path = folder + "\\" + name;
      // Attributes are reset to normal first, so read-only files and folders can be deleted.
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      // Real subfolders are emptied recursively. A folder that is a reparse point (a junction or
      // link) is only removed itself, so whatever it points to is left alone.
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
          !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        RemoveTree(path);
      else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryA(path.c_str());
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
}

// RemoveDirectoryA only removes an empty folder, so the content goes first.
void RemoveTree(const std::string &folder) {
  EmptyFolder(folder);
  RemoveDirectoryA(folder.c_str());
}

// The name joins the process id, a counter kept for the whole process and the tick count, as in
// "orlixtest_812_3_40517". GetTempPathA returns a path that ends in a backslash, so the name is
// appended directly.
TEMPFOLDER::TEMPFOLDER() {
  char base[MAX_PATH];
  GetTempPathA(sizeof(base), base);
  static LONG counter;
  char name[64];
  wsprintfA(name, "orlixtest_%lu_%ld_%lu", GetCurrentProcessId(), InterlockedIncrement(&counter), GetTickCount());
  Folder = std::string(base) + name;
  CreateDirectoryA(Folder.c_str(), nullptr);
}

TEMPFOLDER::~TEMPFOLDER() { RemoveTree(Folder); }

// Temp is a member, so its folder already exists when the body runs.
INFOLDER::INFOLDER() {
  char current[MAX_PATH];
  GetCurrentDirectoryA(sizeof(current), current);
  Previous = current;
  SetCurrentDirectoryA(Temp.Path().c_str());
}

// The destructor body runs before Temp is destroyed, so the old folder is current again before the
// temporary one is removed.
INFOLDER::~INFOLDER() { SetCurrentDirectoryA(Previous.c_str()); }

// A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The file is truncated, and the result is the stream's state after the write.
bool WriteFile(const std::string &path, const std::string &content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  return static_cast<bool>(out);
}

bool FileExists(const std::string &path) { return OSYS::IsFile(path.c_str()) != FALSE; }

bool FolderExists(const std::string &path) { return OSYS::IsFolder(path.c_str()) != FALSE; }

ENVVAR::ENVVAR(const char *name, const std::string &value) : Name(name) {
  char buffer[MAX_PATH];
  // GetEnvironmentVariableA returns 0 for an unset or empty variable. It returns the needed size
  // when the buffer is too small. Both cases, and a value of MAX_PATH characters or more, count as
  // "not had", so the destructor deletes the variable.
  DWORD length = GetEnvironmentVariableA(name, buffer, sizeof(buffer));
  Had = length > 0 && length < sizeof(buffer);
  if (Had)
    Saved = buffer;
  SetEnvironmentVariableA(name, value.c_str());
}

std::string Env(const char *name) {
  char value[1024];
  DWORD n = GetEnvironmentVariableA(name, value, sizeof(value));
  // The same rule applies here with a 1024-byte buffer: an unset, empty or longer value gives "".
  return n > 0 && n < sizeof(value) ? std::string(value) : std::string();
}

std::string ShellFolder(int csidl) {
  char path[MAX_PATH] = "";
  // CSIDL_FLAG_DONT_VERIFY returns the path even when the folder does not exist. When the call
  // fails, the empty buffer is returned.
  SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_DONT_VERIFY, nullptr, SHGFP_TYPE_CURRENT, path);
  return path;
}

bool KeyExists(HKEY root, const std::string &key) {
  HKEY hkey;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
    return false;
  RegCloseKey(hkey);
  return true;
}

std::string RegistryText(HKEY root, const std::string &key, const char *name) {
  char data[4096] = "";
  DWORD size = sizeof(data) - 1;
  if (RegGetValueA(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
    return "<none>";
  return data;
}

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
    std::string text(reinterpret_cast<char *>(data), datasize);
    while (!text.empty() && text.back() == '\0')
      text.pop_back();
    values.push_back({std::string(name) + (type == REG_SZ ? "" : "(not REG_SZ)"), text});
  }
  RegCloseKey(hkey);
  return values;
}

bool WriteRegistryTexts(HKEY root, const std::string &key, const REGVALUES &values) {
  HKEY hkey = nullptr;
  if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hkey, nullptr) != ERROR_SUCCESS)
    return false;
  bool written = true;
  for (const auto &value : values)
    written = RegSetValueExA(hkey, value.first.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(value.second.c_str()),
                             static_cast<DWORD>(value.second.size() + 1)) == ERROR_SUCCESS &&
              written;
  RegCloseKey(hkey);
  return written;
}

// std::getline splits at '\n' only, so the lines of CRLF text keep their '\r'. The text "a\n\nb"
// gives {"a", "b"}.
std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty())
      lines.push_back(line);
  return lines;
}

} // namespace TESTSUPPORT

namespace {

// Assertion reports in tests go to "assert.log" and the trace, never to a dialog.
class QUIETASSERTIONS : public ::testing::Environment {
public:
  // This runs once before the first test. The environment is registered through the static
  // initializer below.
  void SetUp() override {
    AppInstallServices();
    LogitSwitch("/NOASSERT");
  }
};

::testing::Environment *const QuietAssertions = ::testing::AddGlobalTestEnvironment(new QUIETASSERTIONS);

} // namespace

namespace TESTSUPPORT {

// The log is read from the current folder, and a missing log counts 0. Both the English and the
// German form of the report line are counted.
int AssertionsLogged(const std::string &condition) {
  std::string log = ReadFile("assert.log");
  // The log is a text file: its lines end in "\r\n".
  std::string english = "Condition: " + condition + "\r\n";
  std::string german = "Bedingung: " + condition + "\r\n";
  int count = 0;
  for (const std::string &needle : {english, german})
    for (size_t pos = log.find(needle); pos != std::string::npos; pos = log.find(needle, pos + 1))
      count++;
  return count;
}

} // namespace TESTSUPPORT

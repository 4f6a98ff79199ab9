// System information: special folders, Windows version, error texts, clock, date, time and resource strings.
#include "framework/os/osys_win32.h"

#include <windows.h>

#include "framework/app/approot.h"
#include "framework/app/orlix.h"

#define OSYS_FOLDERBUFFER 1024
#define OSYS_ERRORBUFFER 256
#define OSYS_RESOURCESTRING 1023

namespace {

const char SHELLFOLDERS[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

struct SYSTEMPATH {
  int Id;
  HKEY Root;
  const char *Key;
  const char *Value;
};

const SYSTEMPATH SystemPaths[] = {
    {0, HKEY_CURRENT_USER, SHELLFOLDERS, "Programs"},
    {1, HKEY_CURRENT_USER, SHELLFOLDERS, "Startup"},
    {2, HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir"},
    {5, HKEY_CURRENT_USER, SHELLFOLDERS, "AppData"},
    {6, HKEY_CURRENT_USER, SHELLFOLDERS, "Personal"},
    {7, HKEY_CURRENT_USER, SHELLFOLDERS, "My Pictures"},
    {8, HKEY_CURRENT_USER, SHELLFOLDERS, "Desktop"},
    {9, HKEY_CURRENT_USER, SHELLFOLDERS, "SendTo"},
    {10, HKEY_LOCAL_MACHINE, SHELLFOLDERS, "Common Programs"},
    {11, HKEY_LOCAL_MACHINE, SHELLFOLDERS, "Common Startup"},
    {12, HKEY_LOCAL_MACHINE, SHELLFOLDERS, "Common Documents"},
    {13, HKEY_LOCAL_MACHINE, SHELLFOLDERS, "Common AppData"},
    {14, HKEY_CURRENT_USER, SHELLFOLDERS, "Personal"},
    {18, HKEY_CURRENT_USER, SHELLFOLDERS, "Personal"},
    {19, HKEY_CURRENT_USER, SHELLFOLDERS, "Personal"},
};

class REGKEY {
public:
  explicit REGKEY(HKEY root, const char *key) : Key(nullptr) {
    Result = RegOpenKeyExA(root, key, 0, KEY_READ, &Key);
  }
  ~REGKEY() {
    if (Key)
      RegCloseKey(Key);
  }
  REGKEY(const REGKEY &) = delete;
  REGKEY &operator=(const REGKEY &) = delete;
  LONG ReadText(const char *value, char *buffer, DWORD size) {
    if (Result != ERROR_SUCCESS)
      return Result;
    DWORD type = 0;
    LONG rc = RegQueryValueExA(Key, value, nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size);
    if (rc == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ)
      rc = ERROR_INVALID_DATA;
    // size leaves room for one more byte, so a value stored without its terminator still ends.
    buffer[rc == ERROR_SUCCESS ? size : 0] = 0;
    return rc;
  }

private:
  HKEY Key;
  LONG Result;
};

const SYSTEMPATH *FindSystemPath(int id) {
  for (const SYSTEMPATH &entry : SystemPaths)
    if (entry.Id == id)
      return &entry;
  return nullptr;
}

} // namespace

namespace OSYS {

STRING GetSystemPath(int id) {
  const SYSTEMPATH *entry = FindSystemPath(id);
  if (!entry) {
    ORLIX_ASSERT_TEXT(FALSE, "FALSE", nullptr);
    return STRING("");
  }
  const char *value = entry->Value;
  if (id == 12 && GetWindowsVersion() == 0)
    value = "Common AppData";
  char raw[OSYS_FOLDERBUFFER] = "";
  LONG rc = REGKEY(entry->Root, entry->Key).ReadText(value, raw, sizeof(raw) - 1);
  if (rc != ERROR_SUCCESS) {
    STRING info;
    info.Format("GetSystemPath %d", id);
    AssertionReport(FALSE, "rc==ERROR_SUCCESS", __FILE__, __LINE__, info.Ptr(), TRUE);
    return STRING("");
  }
  char expanded[OSYS_FOLDERBUFFER] = "";
  DWORD n = ExpandEnvironmentStringsA(raw, expanded, sizeof(expanded));
  STRING path(n > 0 && n <= sizeof(expanded) ? expanded : raw);
  if (path.IsEmpty() || path[path.Length() - 1] != '\\')
    path.Append("\\");
  return path;
}

int GetWindowsVersion() {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&info))
    return 5;
#pragma GCC diagnostic pop
  if (info.dwPlatformId != VER_PLATFORM_WIN32_NT)
    return 0;
  if (info.dwMajorVersion < 5)
    return 1;
  if (info.dwMajorVersion >= 6)
    return 5;
  return info.dwMinorVersion == 0 ? 2 : info.dwMinorVersion == 1 ? 3 : 4;
}

STRING GetProgramPath() {
  char path[256] = "";
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
  if (n >= sizeof(path))
    path[sizeof(path) - 1] = 0;
  return STRING(path);
}

STRING GetLastErrorString(int code) {
  DWORD error = code == OSYS_LASTERROR ? GetLastError() : static_cast<DWORD>(code);
  char text[OSYS_ERRORBUFFER] = "<no error>";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof(text), nullptr);
  STRING result(text);
  result.Strip('R', "\r\n");
  return result;
}

STRING GetDateString() {
  char text[128] = "";
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, text, sizeof(text));
  return STRING(text);
}

STRING GetTimeString() {
  char text[128] = "";
  if (!GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, text, sizeof(text)))
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, "HH:mm:ss", text, sizeof(text));
  return STRING(text);
}

BOOL GetPerformanceCounter(int64_t *count, int64_t *frequency) {
  LARGE_INTEGER value;
  BOOL ok = TRUE;
  if (count) {
    ok = QueryPerformanceCounter(&value) && ok;
    *count = value.QuadPart;
  }
  if (frequency) {
    ok = QueryPerformanceFrequency(&value) && ok;
    *frequency = value.QuadPart;
  }
  return ok;
}

STRING GetStringFromResource(int id, intptr_t module) {
  HMODULE handle = module == OSYS_CURRENTMODULE ? static_cast<HMODULE>(GetResourceModule())
                                                : reinterpret_cast<HMODULE>(module);
  char text[OSYS_RESOURCESTRING] = "";
  int n = LoadStringA(handle, static_cast<UINT>(id), text, sizeof(text));
  STRING result(n > 0 ? text : "<STR-ERR>");
  LOGIT(12, "OSYS::GetStringFromResource %d returns %s\n", id, result.Ptr());
  return result;
}

} // namespace OSYS

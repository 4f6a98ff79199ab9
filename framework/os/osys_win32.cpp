// System information: special folders, Windows version, user, computer, program and folder names, error
// texts, clock, date, time, resource strings and the loader of optional libraries.
#include "framework/os/osys_win32.h"

#include <string.h>
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/os/registry.h"
#include "framework/text/errortext.h"

// Size of both the raw registry value and its expansion in GetSystemPath.
#define OSYS_FOLDERBUFFER 1024
// Buffer size given to LoadStringA; a longer resource string comes back cut.
#define OSYS_RESOURCESTRING 1023
// Buffer for the user, computer and program names; a program path that does not fit is refused.
#define OSYS_NAMEBUFFER 256

namespace {

const char SHELLFOLDERS[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Ties an OSYS_PATH id to the registry root, key and value that hold that folder.
struct SYSTEMPATH {
  int Id;
  HKEY Root;
  const char *Key;
  const char *Value;
};

// HOME, DOCUMENTS, LOGS and USERFILES all read "Personal", so they give the same folder; the
// lookup is linear and the first match wins.
const SYSTEMPATH SystemPaths[] = {
    {OSYS_PATH_PROGRAMS, HKEY_CURRENT_USER, SHELLFOLDERS, "Programs"},
    {OSYS_PATH_STARTUP, HKEY_CURRENT_USER, SHELLFOLDERS, "Startup"},
    {OSYS_PATH_PROGRAMFILES, HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir"},
    {OSYS_PATH_APPDATA, HKEY_CURRENT_USER, SHELLFOLDERS, "AppData"},
    {OSYS_PATH_HOME, HKEY_CURRENT_USER, SHELLFOLDERS, "Personal"},
    {OSYS_PATH_PICTURES, HKEY_CURRENT_USER, SHELLFOLDERS, "My Pictures"},
    {OSYS_PATH_DESKTOP, HKEY_CURRENT_USER, SHELLFOLDERS, "Desktop"},
    {OSYS_PATH_SENDTO, HKEY_CURRENT_USER, SHELLFOLDERS, "SendTo"},
    {OSYS_PATH_COMMONPROGRAMS, HKEY_LOCAL_MACHINE, SHELLFOLDERS, "Common Programs"},
    {OSYS_PATH_COMMONSTARTUP, HKEY_LOCAL_MACHINE, SHELLFOLDERS, "Common Startup"},
    {OSYS_PATH_COMMONDOCUMENTS, HKEY_LOCAL_MACHINE, SHELLFOLDERS, "Common Documents"},
    {OSYS_PATH_COMMONAPPDATA, HKEY_LOCAL_MACHINE, SHELLFOLDERS, "Common AppData"},
    {OSYS_PATH_DOCUMENTS, HKEY_CURRENT_USER, SHELLFOLDERS, "Personal"},
    {OSYS_PATH_LOGS, HKEY_CURRENT_USER, SHELLFOLDERS, "Personal"},
    {OSYS_PATH_USERFILES, HKEY_CURRENT_USER, SHELLFOLDERS, "Personal"},
};

const SYSTEMPATH *FindSystemPath(int id) {
  for (const SYSTEMPATH &entry : SystemPaths)
    if (entry.Id == id)
      return &entry;
  return nullptr;
}

// Null until SetResourceModule; GetResourceModule then falls back to the program's own module.
HMODULE volatile ResourceModule = nullptr;

} // namespace

namespace OSYS {

void SetResourceModule(void *module) { ResourceModule = static_cast<HMODULE>(module); }

void *GetResourceModule() { return ResourceModule ? ResourceModule : GetModuleHandleA(nullptr); }

STRING GetSystemPath(int id) {
  const SYSTEMPATH *entry = FindSystemPath(id);
  if (!entry) {
    // An id missing from the table is asserted and answered with an empty string.
    ORLIX_ASSERT_TEXT(FALSE, "FALSE", nullptr);
    return STRING("");
  }
  const char *value = entry->Value;
  // Version 0 is a non-NT platform, where the common documents come from the "Common AppData"
  // value instead.
  if (id == OSYS_PATH_COMMONDOCUMENTS && GetWindowsVersion() == 0)
    value = "Common AppData";
  char raw[OSYS_FOLDERBUFFER] = "";
  // One byte stays free, so that a value stored without its terminator still ends.
  unsigned long size = sizeof(raw) - 1;
  REGISTRY key(entry->Root, entry->Key, nullptr, REGISTRY_READ);
  if (!key.Read(value, raw, &size)) {
    STRING info;
    info.Format("GetSystemPath %d", id);
    AssertionReport(FALSE, "rc==ERROR_SUCCESS", __FILE__, __LINE__, info.Ptr(), TRUE);
    return STRING("");
  }
  // The index is clamped to the last byte, so a size at or beyond the buffer still ends the text
  // inside it.
  raw[size < sizeof(raw) ? size : sizeof(raw) - 1] = 0;
  char expanded[OSYS_FOLDERBUFFER] = "";
  // The result counts the terminator and is 0 on failure; a failed or oversized expansion falls
  // back to the raw value.
  DWORD n = ExpandEnvironmentStringsA(raw, expanded, sizeof(expanded));
  STRING path(n > 0 && n <= sizeof(expanded) ? expanded : raw);
  // Each path ends in a backslash, so callers append names directly; an empty value becomes "\".
  if (path.IsEmpty() || path[path.Length() - 1] != '\\')
    path.Append("\\");
  return path;
}

// 0 for non-NT, 1 for NT before 5, 2 for 5.0, 3 for 5.1, 4 for other 5.x, 5 for 6 and later: major
// 5 minor 2 gives 4.
int GetWindowsVersion() {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // A failed query counts as the newest version, 5.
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

STRING GetUserName() {
  char name[OSYS_NAMEBUFFER] = "";
  DWORD size = sizeof(name);
  // On failure the answer is a default STRING, unlike GetComputerName's "<N/A>".
  if (!GetUserNameA(name, &size))
    return STRING();
  return STRING(name);
}

STRING GetComputerName() {
  char name[OSYS_NAMEBUFFER] = "";
  DWORD size = sizeof(name);
  if (!GetComputerNameA(name, &size))
    return STRING("<N/A>");
  return STRING(name);
}

STRING GetProgramPath() {
  char path[OSYS_NAMEBUFFER] = "";
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
  // GetModuleFileNameA returns the buffer size when it had to cut the path, so a smaller count
  // means the path is whole.
  if (n < sizeof(path))
    return STRING(path);
  // A cut path names some other file: refused, and reported once, as every later call would be the same.
  static LONG reported;
  // InterlockedExchange returns the old value, so only the first caller to set it reports.
  if (InterlockedExchange(&reported, 1) == 0) {
    // The cut path is ended inside the buffer before it serves as the report's text.
    path[sizeof(path) - 1] = 0;
    AssertionReport(FALSE, "n<sizeof(path)", __FILE__, __LINE__, path, TRUE);
  }
  return STRING("");
}

STRING GetCurrentDirectory() {
  char folder[MAX_PATH] = "";
  DWORD n = GetCurrentDirectoryA(sizeof(folder), folder);
  // A longer folder is not cut in the middle of a name: the answer is empty.
  if (n == 0 || n >= sizeof(folder))
    folder[0] = 0;
  return STRING(folder);
}

STRING GetLastErrorString(int code) {
  // OSYS_LASTERROR reads the thread's last error at this moment.
  return SystemErrorText(code == OSYS_LASTERROR ? GetLastError() : static_cast<DWORD>(code));
}

STRING GetDateString() {
  char text[128] = "";
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, text, sizeof(text));
  return STRING(text);
}

STRING GetTimeString() {
  char text[128] = "";
  // When the user's format fails a fixed 24-hour format is tried; if both fail the text stays
  // empty.
  if (!GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, text, sizeof(text)))
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, "HH:mm:ss", text, sizeof(text));
  return STRING(text);
}

BOOL GetPerformanceCounter(int64_t *count, int64_t *frequency) {
  LARGE_INTEGER value;
  BOOL ok = TRUE;
  // Each output is optional and zeroed first, so a failed query stores 0; ok stays TRUE only when
  // every requested query succeeded.
  if (count) {
    value.QuadPart = 0;
    ok = QueryPerformanceCounter(&value) && ok;
    *count = value.QuadPart;
  }
  if (frequency) {
    value.QuadPart = 0;
    ok = QueryPerformanceFrequency(&value) && ok;
    *frequency = value.QuadPart;
  }
  return ok;
}

STRING GetStringFromResource(int id, intptr_t module) {
  HMODULE handle =
      module == OSYS_CURRENTMODULE ? static_cast<HMODULE>(GetResourceModule()) : reinterpret_cast<HMODULE>(module);
  char text[OSYS_RESOURCESTRING] = "";
  int n = LoadStringA(handle, static_cast<UINT>(id), text, sizeof(text));
  // LoadStringA returns 0 for a missing string, which becomes "<STR-ERR>".
  STRING result(n > 0 ? text : "<STR-ERR>");
  LOGIT(12, "OSYS::GetStringFromResource %d returns %s\n", id, result.Ptr());
  return result;
}

// A negative time sleeps for ever.
void Sleep(int ms) { ::Sleep(ms < 0 ? INFINITE : static_cast<DWORD>(ms)); }

} // namespace OSYS

// ---------------------------------------------------------------- DLLINTERFACE

namespace {

BOOL NameFits(const char *what, const char *name) {
  // A longer name is refused rather than cut, since it is copied into a fixed buffer.
  if (strlen(name) <= DLLINTERFACE_MAXNAME)
    return TRUE;
  LOGIT("DLLINTERFACE::Load %s name too long (%u characters, at most %d)\n", what, static_cast<unsigned>(strlen(name)),
        DLLINTERFACE_MAXNAME);
  return FALSE;
}

} // namespace

DLLINTERFACE::DLLINTERFACE(const char *dllname, const char *function)
    : Quiet(0), Entry(nullptr), FunctionName(""), DllName("") {
  LOGIT("DLLINTERFACE::DLLINTERFACE dllname= %s\n", dllname ? dllname : "(null)");
  // A failed load leaves the object without a library; GetHandle tells.
  Load(dllname, function);
  LOGIT("DLLINTERFACE::DLLINTERFACE done, hdll= %p\n", GetHandle());
}

DLLINTERFACE::~DLLINTERFACE() {
  LOGIT("DLLINTERFACE::~DLLINTERFACE this->DllName= %s\n", DllName);
  Unload();
  LOGIT("DLLINTERFACE::~DLLINTERFACE\n");
}

BOOL DLLINTERFACE::Load(const char *dllname, const char *function) {
  LOGIT("DLLINTERFACE::Load %s %s\n", dllname ? dllname : "(null)", function ? function : "(null)");
  // Unloading first lets one object be loaded again without keeping the previous library and
  // entry.
  Unload();
  BOOL ok = FALSE;
  if (dllname && NameFits("library", dllname)) {
    hdll.Reset(LoadLibraryA(dllname));
    if (hdll.IsValid()) {
      lstrcpynA(DllName, dllname, sizeof(DllName));
      ok = TRUE;
      // With a function named, success also needs its export; when it is missing ok is FALSE while
      // the library stays loaded.
      if (function) {
        ok = NameFits("function", function);
        if (ok) {
          lstrcpynA(FunctionName, function, sizeof(FunctionName));
          Entry = GetFunction(function);
          ok = Entry != nullptr;
        }
      }
    }
  }
  LOGIT("DLLINTERFACE::Load returns %d\n", ok);
  return ok;
}

DLLFUNCTION DLLINTERFACE::GetFunction(const char *name) {
  // A null name returns the entry found by Load.
  if (!name)
    return Entry;
  // A nonzero Quiet keeps frequent lookups out of the log.
  if (!Quiet)
    LOGIT("DLLINTERFACE::GetFunction %s from %s\n", name, DllName);
  // Without a loaded library the answer is null and GetProcAddress is not called.
  DLLFUNCTION address = hdll.IsValid() ? reinterpret_cast<DLLFUNCTION>(GetProcAddress(hdll.Get(), name)) : nullptr;
  if (!Quiet)
    LOGIT("DLLINTERFACE::GetFunction %s for %p returns %p\n", name, GetHandle(), reinterpret_cast<void *>(address));
  return address;
}

void DLLINTERFACE::Unload() {
  LOGIT("DLLINTERFACE::Unload this->DllName= %s\n", DllName);
  FunctionName[0] = 0;
  Entry = nullptr;
  if (hdll.IsValid()) {
    LOGIT("DLLINTERFACE::Unload free library %p (%s)\n", GetHandle(), DllName);
    hdll.Reset();
  }
  LOGIT("DLLINTERFACE::Unload done\n");
}

// Small services that answer questions about the machine and the process.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "framework/os/owned.h"
#include "framework/text/strings.h"

// The system's GetUserName, GetComputerName and GetCurrentDirectory stay reachable as their "A"
// forms; without these names as macros the OSYS functions keep their own names in every file.
#undef GetUserName
#undef GetComputerName
#undef GetCurrentDirectory

#define OSYS_LASTERROR (-4711)

// The special folders of GetSystemPath.
#define OSYS_PATH_PROGRAMS 0
#define OSYS_PATH_STARTUP 1
#define OSYS_PATH_PROGRAMFILES 2
#define OSYS_PATH_APPDATA 5
#define OSYS_PATH_HOME 6
#define OSYS_PATH_PICTURES 7
#define OSYS_PATH_DESKTOP 8
#define OSYS_PATH_SENDTO 9
#define OSYS_PATH_COMMONPROGRAMS 10
#define OSYS_PATH_COMMONSTARTUP 11
#define OSYS_PATH_COMMONDOCUMENTS 12
#define OSYS_PATH_COMMONAPPDATA 13
#define OSYS_PATH_DOCUMENTS 14
#define OSYS_PATH_LOGS 18
#define OSYS_PATH_USERFILES 19
#define OSYS_CURRENTMODULE (-1)

namespace OSYS {

// The special folder with that id, ending in "\"; an empty STRING when it cannot be read (a quiet
// assertion report) or the id is unknown (an assertion report).
STRING GetSystemPath(int id);
// 0 Windows 9x, 1 NT before 5, 2 Windows 2000, 3 XP, 4 version 5.2, 5 version 6 or later.
int GetWindowsVersion();
// The logged-on user's name (at most 255 characters); a null STRING when it cannot be read.
STRING GetUserName();
// The computer's name (at most 255 characters), or "<N/A>".
STRING GetComputerName();
// The running executable's full path; empty for a path over 255 characters (a quiet assertion report,
// once), which no caller could use.
STRING GetProgramPath();
// The process's current folder (at most 259 characters); empty when it cannot be read.
STRING GetCurrentDirectory();
// The system's text for code, line ends removed; "<no error>" when it has none.
STRING GetLastErrorString(int code = OSYS_LASTERROR);
// Today's local date in the user's short date format.
STRING GetDateString();
// The local time in the user's time format, "HH:mm:ss" when that cannot be read.
STRING GetTimeString();
// Either pointer may be NULL; TRUE when a requested value was read (0 is stored otherwise).
BOOL GetPerformanceCounter(int64_t *count, int64_t *frequency);
// The module texts and dialogs come from: the language module the application set (NULL forgets
// it), before that the executable itself.
void SetResourceModule(void *module);
void *GetResourceModule();
// module -1 is the current language resource module; "<STR-ERR>" for a missing string.
STRING GetStringFromResource(int id, intptr_t module = OSYS_CURRENTMODULE);
// Pauses the calling thread; -1 for ever.
void Sleep(int ms);

} // namespace OSYS

// The address of an exported function, as the system hands it out; cast to the real type.
typedef intptr_t(__stdcall *DLLFUNCTION)();

#define DLLINTERFACE_MAXNAME 127

// Loads an optional library and looks up its functions; frees it when destroyed. Names longer than
// 127 characters are refused (traced, the load fails).
class DLLINTERFACE {
public:
  // Load(dllname, function) when dllname is given.
  explicit DLLINTERFACE(const char *dllname = nullptr, const char *function = nullptr);
  ~DLLINTERFACE();
  DLLINTERFACE(const DLLINTERFACE &) = delete;
  DLLINTERFACE &operator=(const DLLINTERFACE &) = delete;

  // Unloads any library, loads dllname and looks up function as Entry when given; TRUE when the
  // library was loaded and the function (if named) found. The library stays loaded when only the
  // function is missing. A NULL dllname only unloads and returns FALSE.
  BOOL Load(const char *dllname, const char *function = nullptr);
  // The address of an exported function; a NULL name returns Entry. NULL when not found.
  DLLFUNCTION GetFunction(const char *name = nullptr);
  // Forgets Entry and FunctionName and frees the library; DllName stays for the trace.
  void Unload();

  BOOL IsLoaded() const { return hdll.IsValid(); }
  void *GetHandle() const { return hdll.Get(); }
  const char *GetDllName() const { return DllName; }
  const char *GetFunctionName() const { return FunctionName; }
  // Non-zero suppresses GetFunction's trace lines.
  void SetQuiet(int quiet) { Quiet = quiet; }

private:
  OWNEDMODULE hdll;
  int Quiet;
  DLLFUNCTION Entry;
  char FunctionName[DLLINTERFACE_MAXNAME + 1];
  char DllName[DLLINTERFACE_MAXNAME + 1];
};

// The logging switches: which log to open, how, and the level and assertion toggles.
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <windows.h>

#include "framework/app/crashlevel.h"
#include "framework/app/logstate.h"
#include "framework/app/orlix.h"
#include "framework/os/filename.h"
#include "framework/os/osys_win32.h"
#include "framework/text/paths.h"

// The crash dump level of "/LOGITHARD" and of "/CRASHDUMP" without a number.
#define LOG_HARDCRASHLEVEL 2

namespace {

struct OPENMODE {
  BOOL Keep;
  BOOL Hard;
};

// OrLix_SETUP_logit.log for setup.exe: the executable's name, extension folded into "_", upper-cased.
STRING DefaultLogName() {
  STRING name = PATHS::NameOf(OSYS::GetProgramPath());
  name.Strip('R', "/.");
  name.Replace(".exe", "_", 1);
  name.Replace(".app", "_", 1);
  name.ToUpper();
  return STRING("OrLix_") + name + "logit.log";
}

STRING UniqueLogName() {
  int64_t count = 0, frequency = 1;
  OSYS::GetPerformanceCounter(&count, &frequency);
  int milliseconds = frequency ? static_cast<int>((count * 1000 / frequency) % 1000) : 0;
  STRING name;
  name.Format("LOGIT_%lu_%d_%lX.log", static_cast<unsigned long>(time(nullptr)), milliseconds,
              static_cast<unsigned long>(GetCurrentProcessId()));
  return name;
}

// A given name may hold shell strings ("%APPDATA%\x.log", "~\x.log", "<tmp>"): the join expands them and
// keeps an absolute name as it is.
STRING LogPath(const char *given) {
  BOOL modern = OSYS::GetWindowsVersion() >= 5;
  if (!given || !*given) {
    if (!modern)
      return STRING("logit.log");
    return OSYS::GetSystemPath(OSYS_PATH_LOGS) + DefaultLogName();
  }
  if (!modern)
    return STRING(given);
  return FILENAME(OSYS::GetSystemPath(OSYS_PATH_LOGS), STRING(given));
}

HANDLE OpenLogFile(const char *path, OPENMODE mode) {
  DWORD flags = FILE_ATTRIBUTE_NORMAL | (mode.Hard ? FILE_FLAG_WRITE_THROUGH : 0);
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, mode.Keep ? OPEN_ALWAYS : CREATE_ALWAYS,
                            flags, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return nullptr;
  if (mode.Keep)
    SetFilePointer(file, 0, nullptr, FILE_END);
  return file;
}

void WriteOpeningLines() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  LOGIT("Logging starts at %04d-%02d-%02d %02d:%02d:%02d\n", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
        now.wSecond);
  STRING exe = OSYS::GetProgramPath();
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  GetFileAttributesExA(exe.Ptr(), GetFileExInfoStandard, &data);
  FILETIME local;
  SYSTEMTIME modified = {};
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &modified);
  LOGIT("Running as %s (%lu bytes, %04d-%02d-%02d  %02d:%02d:%02d)\n", exe.Ptr(),
        static_cast<unsigned long>(data.nFileSizeLow), modified.wYear, modified.wMonth, modified.wDay, modified.wHour,
        modified.wMinute, modified.wSecond);
}

// Nobody may be watching the trace yet, so a log that cannot be opened is told on standard error.
void ReportUnopenedLog(const STRING &path) {
  STRING text;
  text.Format("LOGIT: cannot open the log %s (%s); logging stays as it was\r\n", path.Ptr(),
              OSYS::GetLastErrorString().Ptr());
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  if (error && error != INVALID_HANDLE_VALUE)
    WriteFile(error, text.Ptr(), static_cast<DWORD>(text.Length()), &written, nullptr);
}

// A new log file is opened before the current log is closed, so that a name that cannot be opened
// leaves the current log as it was; the current file itself, and the standard handles, close first.
void OpenLogging(const char *given, OPENMODE mode) {
  HANDLE handle = nullptr;
  BOOL console = FALSE;
  STRING path;
  if (given && StringCompareNoCase(given, "STDERR") == 0) {
    LogClose();
    handle = GetStdHandle(STD_ERROR_HANDLE);
    path = "STDERR";
  } else if (given && StringCompareNoCase(given, "CONSOLE") == 0) {
    // A process that has a console already (or an output of its own) keeps it: AllocConsole then
    // fails, and the standard output is used as it is.
    LogClose();
    console = AllocConsole();
    handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!handle || handle == INVALID_HANDLE_VALUE)
      handle = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
      handle = nullptr;
    path = "CONSOLE";
  } else {
    path = (given && StringCompareNoCase(given, "UNIQUE") == 0) ? UniqueLogName() : LogPath(given);
    if (LogFileLogging() && StringCompareNoCase(path.Ptr(), LogName()) == 0)
      LogClose();
    handle = OpenLogFile(path.Ptr(), mode);
  }
  if (!handle || handle == INVALID_HANDLE_VALUE) {
    ReportUnopenedLog(path);
    return;
  }
  LogClose();
  LogOpenHandle(handle, path.Ptr(), console, mode.Keep);
  WriteOpeningLines();
}

// Splits "/NAME:value" into the name and, when there is a colon, the value after it.
BOOL SplitSwitch(const char *argument, char *name, size_t namesize, const char **value) {
  if (!argument || (argument[0] != '/' && argument[0] != '-'))
    return FALSE;
  const char *text = argument + 1;
  const char *colon = strchr(text, ':');
  size_t length = colon ? static_cast<size_t>(colon - text) : strlen(text);
  if (length >= namesize)
    return FALSE;
  memcpy(name, text, length);
  name[length] = 0;
  *value = colon ? colon + 1 : nullptr;
  return TRUE;
}

BOOL Is(const char *name, const char *candidate) { return StringCompareNoCase(name, candidate) == 0; }

BOOL ApplyOpening(const char *name, const char *value) {
  OPENMODE mode = {FALSE, FALSE};
  if (Is(name, "LOGITKEEP"))
    mode.Keep = TRUE;
  else if (Is(name, "LOGITHARD"))
    mode.Hard = TRUE;
  else if (!Is(name, "LOGIT"))
    return FALSE;
  OpenLogging(value, mode);
  if (mode.Hard)
    SetCrashDumpLevel(LOG_HARDCRASHLEVEL);
  return TRUE;
}

BOOL ApplyLevel(const char *name, const char *value) {
  BOOL logform = Is(name, "LOG");
  if ((!logform && !Is(name, "D")) || !value)
    return FALSE;
  unsigned bits = static_cast<unsigned>(strtoul(value, nullptr, 10));
  if (logform && !LogFileLogging())
    OpenLogging(nullptr, OPENMODE{FALSE, FALSE});
  LogAddLevel(bits);
  return TRUE;
}

} // namespace

BOOL LogitSwitch(const char *argument) {
  char name[32];
  const char *value = nullptr;
  if (!SplitSwitch(argument, name, sizeof(name), &value))
    return FALSE;
  if (ApplyOpening(name, value) || ApplyLevel(name, value))
    return TRUE;
  if (value == nullptr && (Is(name, "LOGDEBUG") || Is(name, "LOGDBG"))) {
    LogDebugOutput();
    return TRUE;
  }
  if (value == nullptr && Is(name, "LOGITCLOSE")) {
    LogClose();
    return TRUE;
  }
  if (Is(name, "CRASHDUMP")) {
    SetCrashDumpLevel(value && *value ? atoi(value) : LOG_HARDCRASHLEVEL);
    return TRUE;
  }
  if (value == nullptr && Is(name, "NOASSERT")) {
    LogToggleQuietAssertions();
    return TRUE;
  }
  return FALSE;
}

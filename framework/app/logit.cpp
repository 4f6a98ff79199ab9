// The trace log: line prefixes, level filter, and the switches that open and close it.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <windows.h>

#include "framework/app/logstate.h"
#include "framework/app/orlix.h"

#define LOGIT_LINEBUFFER 8192
#define LOGIT_LEVELMASK 0x0Fu

namespace {

struct LOGSTATE {
  HANDLE Handle = nullptr;
  BOOL FileLogging = FALSE;
  BOOL DebugOutput = FALSE;
  BOOL Console = FALSE;
  unsigned Level = 0;
  BOOL Hard = FALSE;
  BOOL Keep = FALSE;
  BOOL LineStart = TRUE;
  BOOL HaveTimeBase = FALSE;
  double TimeBase = 0;
  char Name[MAX_PATH] = "";
  BOOL QuietAssertions = FALSE;
};

LOGSTATE Log;

// The log lock lives for the whole process: a switch that closes or replaces the log ("/LOGITCLOSE")
// takes it too, so it never races a writer on another thread; destroying it there would pull it away
// from a writer waiting for it.
CRITICAL_SECTION LogLock;
INIT_ONCE LogLockOnce = INIT_ONCE_STATIC_INIT;

BOOL CALLBACK CreateLogLock(PINIT_ONCE, PVOID, PVOID *) {
  InitializeCriticalSection(&LogLock);
  return TRUE;
}

class LOGLOCK {
public:
  LOGLOCK() {
    InitOnceExecuteOnce(&LogLockOnce, CreateLogLock, nullptr, nullptr);
    EnterCriticalSection(&LogLock);
  }
  ~LOGLOCK() { LeaveCriticalSection(&LogLock); }
  LOGLOCK(const LOGLOCK &) = delete;
  LOGLOCK &operator=(const LOGLOCK &) = delete;
};

double ClockSeconds() {
  LARGE_INTEGER count = {}, frequency = {};
  if (!QueryPerformanceCounter(&count) || !QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0)
    return 0.0;
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

BOOL LevelEnabled(unsigned level) { return LogLevelEnabled(level, Log.Level); }

void Emit(const char *text, int length) {
  DWORD written = 0;
  if (Log.FileLogging && Log.Handle)
    WriteFile(Log.Handle, text, static_cast<DWORD>(length), &written, nullptr);
  if (Log.DebugOutput)
    OutputDebugStringA(text);
}

BOOL WriteV(const char *fmt, va_list args) {
  if (!Log.FileLogging && !Log.DebugOutput)
    return FALSE;
  BOOL filled = FALSE;
  {
    LOGLOCK lock;
    // Read under the lock, so that the first writer's reading is the base for every later one.
    double now = ClockSeconds();
    if (!Log.HaveTimeBase) {
      Log.TimeBase = now;
      Log.HaveTimeBase = TRUE;
    }
    char line[LOGIT_LINEBUFFER];
    int length = 0;
    if (Log.LineStart)
      length = snprintf(line, sizeof(line), "[%07.3lf:%04lx] ", now - Log.TimeBase,
                        static_cast<unsigned long>(GetCurrentThreadId() & 0xFFFFF));
    // One byte stays free for the "\r" that a line end grows into.
    size_t room = sizeof(line) - 1 - static_cast<size_t>(length);
    int howmany;
    if (strchr(fmt, '%'))
      howmany = vsnprintf(line + length, room, fmt, args);
    else
      howmany = snprintf(line + length, room, "%s", fmt);
    if (howmany < 0 || static_cast<size_t>(howmany) >= room) {
      filled = TRUE;
      howmany = howmany < 0 ? 0 : static_cast<int>(room) - 1;
    }
    length += howmany;
    // A cut text whose format ends the line still ends it, so the next text gets its own prefix.
    size_t fmtlength = strlen(fmt);
    if (filled && length > 0 && fmtlength > 0 && fmt[fmtlength - 1] == '\n')
      line[length - 1] = '\n';
    if (length > 0 && line[length - 1] == '\n') {
      line[length - 1] = '\r';
      line[length++] = '\n';
      line[length] = 0;
      Log.LineStart = TRUE;
    } else {
      Log.LineStart = FALSE;
    }
    Emit(line, length);
  }
  if (filled)
    AssertionReport(FALSE, "howmany < sizeof(logitbuf)", __FILE__, __LINE__, nullptr, TRUE);
  return TRUE;
}

} // namespace

BOOL LOGIT(const char *fmt, ...) {
  if (!fmt)
    return FALSE;
  va_list args;
  va_start(args, fmt);
  BOOL written = WriteV(fmt, args);
  va_end(args);
  return written;
}

BOOL LOGIT(unsigned level, const char *fmt, ...) {
  if (!LevelEnabled(level))
    return FALSE;
  if (!fmt)
    return Log.FileLogging || Log.DebugOutput;
  va_list args;
  va_start(args, fmt);
  BOOL written = WriteV(fmt, args);
  va_end(args);
  return written;
}

BOOL LogLevelEnabled(unsigned level, unsigned logitlevel) {
  if ((level & LOGIT_LEVELMASK) > (logitlevel & LOGIT_LEVELMASK))
    return FALSE;
  if (level >= 16 && (level & logitlevel & ~LOGIT_LEVELMASK) == 0)
    return FALSE;
  return TRUE;
}

BOOL LogitActive() { return Log.FileLogging || Log.DebugOutput; }

BOOL LogQuietAssertions() { return Log.QuietAssertions; }

// Everything below runs on the thread that applies a switch; the lock keeps writers off the handle.

void LogClose() {
  LOGLOCK lock;
  // The standard handles belong to the process: only a file (or "CONOUT$") opened here is closed.
  if (Log.Handle && Log.Handle != GetStdHandle(STD_ERROR_HANDLE) && Log.Handle != GetStdHandle(STD_OUTPUT_HANDLE))
    CloseHandle(Log.Handle);
  if (Log.Console)
    FreeConsole();
  Log.Handle = nullptr;
  Log.Console = FALSE;
  Log.FileLogging = FALSE;
  Log.LineStart = TRUE;
}

void LogToggleQuietAssertions() { Log.QuietAssertions = !Log.QuietAssertions; }

void LogAddLevel(unsigned bits) {
  Log.Level |= bits;
  LOGIT("LogitLevel %08x\n", Log.Level);
}

void LogDebugOutput() { Log.DebugOutput = TRUE; }

BOOL LogFileLogging() { return Log.FileLogging; }

const char *LogName() { return Log.Name; }

void LogOpenHandle(HANDLE handle, const char *name, BOOL console, BOOL keep) {
  {
    LOGLOCK lock;
    lstrcpynA(Log.Name, name, sizeof(Log.Name));
    Log.Handle = handle;
    Log.Console = console;
    Log.FileLogging = TRUE;
    Log.LineStart = TRUE;
  }
  if (keep) {
    DWORD written = 0;
    WriteFile(handle, "\r\n", 2, &written, nullptr);
  }
}

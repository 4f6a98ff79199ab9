// Threads, program starts, the shell's "open" and the message pump of waits that keep the user
// interface alive.
#include "framework/os/osys_process.h"

#include <new>
#include <process.h>
#include <shellapi.h>
#include <stdio.h>
#include <string.h>
#include <utility>
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"

// Passed to _beginthreadex as the stack size of every thread that CreateThread starts.
#define THREAD_STACKSIZE 32768
// StartProgram's wait with a live user interface: slice length and messages per slice.
#define STARTPROGRAM_SLICE 10
// With the 10 ms slice above, a synchronous start with a live user interface dispatches at most 42
// messages between two checks of the process.
#define STARTPROGRAM_PUMPCOUNT 42
// Messages dispatched each time a pumping wait wakes for input.
#define WAITPUMP_COUNT 10

namespace {

// The plain pump that runs until the window layer installs its own.
int PeekMessagePump(int count) {
  // Stops at count messages or at an empty queue, whichever comes first, so one call never runs
  // for ever while messages keep arriving.
  int dispatched = 0;
  MSG msg;
  while (dispatched < count && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    dispatched++;
  }
  // What was left of the allowance: count 10 with 3 messages waiting gives 7, and 0 means the full
  // count was used.
  return count - dispatched;
}

// The pump that ProcessMessages calls; it starts as the plain loop and SetMessagePump replaces it.
MESSAGEPUMP volatile Pump = PeekMessagePump;
// Null until SetThreadInitHook installs a hook; ThreadInit copies it once, so the test and the
// call use the same value.
void (*volatile ThreadInitHook)() = nullptr;

// Carries the function and its argument through the single pointer that _beginthreadex passes;
// CreateThread allocates it and the new thread frees it.
struct THREADSTART {
  THREADFUNCTION Function;
  void *Argument;
};

unsigned __stdcall ThreadTrampoline(void *parameter) {
  // Copied before the delete, so the heap block is gone before the thread function runs, however
  // long that runs.
  THREADSTART start = *static_cast<THREADSTART *>(parameter);
  delete static_cast<THREADSTART *>(parameter);
  // The hook runs before any code of the caller on this thread.
  OSYS::ThreadInit();
  return start.Function(start.Argument);
}

// A null text counts as length 0 and always fits; only a text above the limit is logged and
// reported TRUE.
BOOL TooLong(const char *what, const char *text, size_t limit) {
  size_t length = text ? strlen(text) : 0;
  if (length <= limit)
    return FALSE;
  LOGIT("OSYS::StartProgram %s too long (%u characters, at most %u)\n", what, static_cast<unsigned>(length),
        static_cast<unsigned>(limit));
  return TRUE;
}

// The show state from the flags: the first of hidden, minimised, maximised that is set; -1 for normal.
int ShowState(int flags) {
  // Hidden wins over minimised, minimised over maximised: HIDDEN|MAXIMIZED gives SW_HIDE.
  if (flags & STARTPROGRAM_HIDDEN)
    return SW_HIDE;
  if (flags & STARTPROGRAM_MINIMIZED)
    return SW_SHOWMINIMIZED;
  if (flags & STARTPROGRAM_MAXIMIZED)
    return SW_SHOWMAXIMIZED;
  // With -1 StartProgram leaves STARTF_USESHOWWINDOW unset, so the new program picks its own
  // window state.
  return -1;
}

void WaitForProcess(HANDLE process, BOOL keepui) {
  if (!keepui) {
    WaitForSingleObject(process, INFINITE);
    return;
  }
  // Any result but a time-out ends the loop, a failed wait as well as the process's end.
  while (WaitForSingleObject(process, STARTPROGRAM_SLICE) == WAIT_TIMEOUT)
    OSYS::ProcessMessages(STARTPROGRAM_PUMPCOUNT);
}

} // namespace

namespace OSYS {

OWNEDHANDLE CreateThread(THREADFUNCTION function, void *argument) {
  // With nothrow a failed allocation yields an empty handle instead of an exception.
  THREADSTART *start = new (std::nothrow) THREADSTART{function, argument};
  unsigned tid = 0;
  uintptr_t hthread = start ? _beginthreadex(nullptr, THREAD_STACKSIZE, ThreadTrampoline, start, 0, &tid) : 0;
  // When the thread did not start the trampoline never runs, so the block is freed here; on
  // success the new thread owns it.
  if (!hthread)
    delete start;
  LOGIT("OSYS::CreateThread returned hthread= %p, tid= %04x\n", reinterpret_cast<void *>(hthread), tid);
  return OWNEDHANDLE(reinterpret_cast<HANDLE>(hthread));
}

void ThreadInit() {
  void (*hook)() = ThreadInitHook;
  if (hook)
    hook();
}

void SetThreadInitHook(void (*hook)()) { ThreadInitHook = hook; }

BOOL WaitThread(OWNEDHANDLE &thread, int timeout) {
  HANDLE hthread = thread.Get();
  // The handle is read before the check only for the trace lines.
  if (!thread.IsValid()) {
    ORLIX_ASSERT_TEXT(FALSE, "hthread!=NULL", nullptr);
    return FALSE;
  }
  // A poll (timeout 0) is not logged, so a polling loop leaves no trace per call.
  if (timeout != 0)
    LOGIT("OSYS::WaitThread hthread=%p, timeout=%d\n", hthread, timeout);
  // Every negative timeout, not only -1, waits for ever.
  DWORD rc = WaitForSingleObject(hthread, timeout < 0 ? INFINITE : static_cast<DWORD>(timeout));
  if (rc == WAIT_OBJECT_0) {
    thread.Reset();
    return TRUE;
  }
  if (timeout != 0)
    LOGIT("OSYS::WaitThread hthread=%p timeout=%d failed %s\n", hthread, timeout, GetLastErrorString().Ptr());
  return FALSE;
}

void CloseThread(OWNEDHANDLE &hthread) { hthread.Reset(); }

BOOL StartProgram(const char *program, const char *arguments, const char *directory, const char *title, int flags,
                  PROCESSINFO *info, int *exitcode) {
  // Preset so that every early return leaves -8 behind.
  if (exitcode)
    *exitcode = STARTPROGRAM_NOEXITCODE;
  if (!program)
    program = "";
  int show = ShowState(flags);
  // The prefix overrides the flags: "#tool.exe" with STARTPROGRAM_MAXIMIZED starts hidden, and the
  // prefix is dropped before quoting.
  if (program[0] == '*' || program[0] == '#') {
    show = program[0] == '*' ? SW_SHOWMINIMIZED : SW_HIDE;
    program++;
  }
  BOOL sync = (flags & STARTPROGRAM_SYNC) ? TRUE : FALSE;
  LOGIT("OSYS::StartProgram %s %s (sync= %d)\n", program, arguments ? arguments : "", sync);

  // Always quoted: "C:\Program Files\x\y.exe" unquoted would start a planted "C:\Program.exe".
  char command[STARTPROGRAM_MAXCOMMAND + 1];
  // A program that already starts with a quote is taken as quoted; otherwise program C:\a b\c.exe
  // with arguments -x gives "C:\a b\c.exe" -x.
  const char *quote = program[0] == '"' ? "" : "\"";
  int length;
  if (!arguments || !arguments[0])
    length = snprintf(command, sizeof(command), "%s%s%s", quote, program, quote);
  else
    length = snprintf(command, sizeof(command), "%s%s%s %s", quote, program, quote, arguments);
  // snprintf returns the length it wanted, so a value at or above the 1024-byte buffer means a cut
  // command, which is refused rather than run.
  if (length < 0 || static_cast<size_t>(length) >= sizeof(command)) {
    LOGIT("OSYS::StartProgram command line too long (%d characters, at most %d)\n", length, STARTPROGRAM_MAXCOMMAND);
    LOGIT("StartProgram done ok= %d\n", FALSE);
    return FALSE;
  }
  if (TooLong("directory", directory, STARTPROGRAM_MAXDIRECTORY)) {
    LOGIT("StartProgram done ok= %d\n", FALSE);
    return FALSE;
  }
  char windowtitle[STARTPROGRAM_MAXTITLE + 1] = "";
  if (title) {
    if (strlen(title) > STARTPROGRAM_MAXTITLE)
      LOGIT("OSYS::StartProgram title cut to %d characters\n", STARTPROGRAM_MAXTITLE);
    // Unlike the command and directory, a long title is cut to 255 characters, not refused; the
    // size given to lstrcpynA includes the terminator.
    lstrcpynA(windowtitle, title, sizeof(windowtitle));
  }

  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.lpTitle = title ? windowtitle : nullptr;
  if (show >= 0) {
    startup.dwFlags |= STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
  }
  PROCESS_INFORMATION process = {};
  // With no application name CreateProcessA takes the program from the command line's first token,
  // which is where the quoting matters.
  BOOL rc = CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr,
                           directory && directory[0] ? directory : nullptr, &startup, &process);
  LOGIT("OSYS::StartProgram rc= %d\n", rc);
  if (!rc) {
    LOGIT("OSYS::StartProgram getlasterrorstring returned %s\n", GetLastErrorString().Ptr());
    LOGIT("StartProgram done ok= %d\n", FALSE);
    return FALSE;
  }
  // Both handles are owned from here on, so every later path closes them unless they are moved
  // into info.
  OWNEDHANDLE hprocess(process.hProcess);
  OWNEDHANDLE hthread(process.hThread);
  if (sync) {
    WaitForProcess(process.hProcess, (flags & STARTPROGRAM_KEEPUI) ? TRUE : FALSE);
    if (exitcode) {
      DWORD code = 0;
      if (GetExitCodeProcess(process.hProcess, &code)) {
        *exitcode = static_cast<int>(code);
      } else {
        int error = static_cast<int>(GetLastError());
        LOGIT("OSYS::StartProgram GetExitCodeProcess returned %d/%s\n", error, GetLastErrorString(error).Ptr());
      }
    }
  }
  if (info) {
    // Moving hands the handles to the caller; without info the destructors close them on return
    // while the process runs on.
    info->hProcess = std::move(hprocess);
    info->hThread = std::move(hthread);
    info->ProcessId = process.dwProcessId;
    info->ThreadId = process.dwThreadId;
  }
  LOGIT("StartProgram done ok= %d\n", TRUE);
  return TRUE;
}

BOOL StartProgram(const char *program, const char *arguments, const char *title, BOOL sync) {
  // The BOOL lands in flags, where TRUE (1) equals STARTPROGRAM_SYNC and FALSE starts
  // asynchronously.
  return StartProgram(program, arguments, nullptr, title, sync, nullptr, nullptr);
}

int StartProgramExitCode(const char *program, const char *arguments, const char *directory, const char *title) {
  int exitcode = STARTPROGRAM_NOEXITCODE;
  // A failed start gives 1; a started program whose exit code could not be read keeps -8.
  if (!StartProgram(program, arguments, directory, title, STARTPROGRAM_SYNC, nullptr, &exitcode))
    exitcode = 1;
  LOGIT("StartProgramExitCode returns %d\n", exitcode);
  return exitcode;
}

BOOL ShellOpen(void *window, const char *file) {
  HINSTANCE rc = ShellExecuteA(static_cast<HWND>(window), "open", file, nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteA reports success with a value above 32; 32 and below are error codes.
  BOOL ok = reinterpret_cast<intptr_t>(rc) > 32;
  LOGIT("OSYS::ShellOpen %s rc= %d\n", file ? file : "", static_cast<int>(reinterpret_cast<intptr_t>(rc)));
  return ok;
}

void EndAsUnhandledFault(unsigned long code, unsigned exitcode) {
  // The caller's registers are captured, so the filter sees the fault at this point of the thread.
  CONTEXT context = {};
  RtlCaptureContext(&context);
  EXCEPTION_RECORD record = {};
  record.ExceptionCode = code;
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
#ifdef _WIN64
  record.ExceptionAddress = reinterpret_cast<void *>(context.Rip);
#else
  record.ExceptionAddress = reinterpret_cast<void *>(context.Eip);
#endif
  EXCEPTION_POINTERS pointers = {&record, &context};
  // SetUnhandledExceptionFilter returns the filter it replaces, so the installed one is fetched
  // and called directly, without raising anything.
  LPTOP_LEVEL_EXCEPTION_FILTER handler = SetUnhandledExceptionFilter(nullptr);
  if (handler)
    handler(&pointers);
  // The process ends with exitcode whatever the filter returned.
  TerminateProcess(GetCurrentProcess(), exitcode);
}

void SetMessagePump(MESSAGEPUMP pump) { Pump = pump ? pump : PeekMessagePump; }

int ProcessMessages(int count) { return Pump(count); }

unsigned long WaitForSingleObjectPumping(void *handle, int timeout) {
  // Any negative timeout waits for ever.
  DWORD wait = timeout < 0 ? INFINITE : static_cast<DWORD>(timeout);
  for (;;) {
    // MWMO_INPUTAVAILABLE also wakes for messages left over from the last pass, which the plain
    // wake mask would sleep through.
    DWORD rc = MsgWaitForMultipleObjectsEx(1, &handle, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    // WAIT_OBJECT_0 + 1 means input is waiting; every other result, signalled, abandoned, timed
    // out or failed, goes back to the caller.
    if (rc != WAIT_OBJECT_0 + 1)
      return rc;
    // After at most 10 messages the loop waits again with the full time-out.
    ProcessMessages(WAITPUMP_COUNT);
  }
}

} // namespace OSYS

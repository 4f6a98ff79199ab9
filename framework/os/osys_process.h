// Threads, programs and the message pump that waits on the window thread use.
#pragma once

#include <stdint.h>

#include "framework/app/orlixtypes.h"
#include "framework/os/osys_win32.h"
#include "framework/os/owned.h"

#define STARTPROGRAM_SYNC 0x01
#define STARTPROGRAM_HIDDEN 0x02
#define STARTPROGRAM_MINIMIZED 0x04
#define STARTPROGRAM_MAXIMIZED 0x08
#define STARTPROGRAM_KEEPUI 0x10

// Limits of StartProgram's texts, in characters without the terminator; longer texts are refused.
#define STARTPROGRAM_MAXCOMMAND 1023
#define STARTPROGRAM_MAXDIRECTORY 1023
#define STARTPROGRAM_MAXTITLE 255

#define STARTPROGRAM_NOEXITCODE (-8)

// What StartProgram hands over on request: the process's handles, closed when the object goes.
struct PROCESSINFO {
  OWNEDHANDLE hProcess;
  OWNEDHANDLE hThread;
  unsigned long ProcessId = 0;
  unsigned long ThreadId = 0;
};

typedef unsigned(__stdcall *THREADFUNCTION)(void *argument);
// Dispatches up to count pending window messages of the calling thread; returns count minus the
// number dispatched.
typedef int (*MESSAGEPUMP)(int count);

namespace OSYS {

// Starts function(argument) on a new thread (C library, 32 768-byte stack, running at once); the
// thread's handle, empty when it could not be started. The thread calls ThreadInit first.
OWNEDHANDLE CreateThread(THREADFUNCTION function, void *argument);
// Called first by every thread the framework starts: runs the hook the application installed
// (which re-applies the crash handler settings).
void ThreadInit();
// Installs what ThreadInit runs; NULL runs nothing.
void SetThreadInitHook(void (*hook)());
// Waits up to timeout ms (-1 for ever, 0 to poll) for the thread to end; on success closes the
// handle and returns TRUE. The handle stays open when the thread did not end.
BOOL WaitThread(OWNEDHANDLE &hthread, int timeout);
// Closes the handle; the thread runs on.
void CloseThread(OWNEDHANDLE &hthread);

// Starts a program; flags are STARTPROGRAM_*; a program text beginning with "*" starts minimised,
// one beginning with "#" hidden. exitcode (when given) is -8 unless a synchronous start read the
// exit code; info (when given) receives the process's handles, otherwise they are closed.
// TRUE when the program was started.
BOOL StartProgram(const char *program, const char *arguments, const char *directory, const char *title, int flags,
                  PROCESSINFO *info, int *exitcode);
BOOL StartProgram(const char *program, const char *arguments, const char *title, BOOL sync);
// Runs the program synchronously: its exit code, -8 when the code could not be read, 1 when the
// program could not be started.
int StartProgramExitCode(const char *program, const char *arguments, const char *directory, const char *title);
// Asks the shell to open file with its associated program, in the current folder; TRUE when the
// shell accepted.
BOOL ShellOpen(void *window, const char *file);

// Ends the process as an unhandled fault of code on the calling thread would: the unhandled-fault filter
// (the crash handler, when installed) sees it first; then the process ends with exitcode.
void EndAsUnhandledFault(unsigned long code, unsigned exitcode);

// The pump used by every wait that keeps the user interface alive. Until the window layer installs
// its own (one call: SetMessagePump(WinProcessMessages)) a plain PeekMessage loop runs; NULL
// restores that loop.
void SetMessagePump(MESSAGEPUMP pump);
int ProcessMessages(int count);
// Waits for handle up to timeout ms (-1 for ever) while dispatching the calling thread's messages
// through the pump, at most 10 at a time; each wake-up restarts the full time-out. The wait's
// result: WAIT_OBJECT_0 (0) when the handle was signalled, WAIT_ABANDONED_0 for an abandoned mutex
// (now owned), WAIT_TIMEOUT or WAIT_FAILED.
unsigned long WaitForSingleObjectPumping(void *handle, int timeout);

} // namespace OSYS

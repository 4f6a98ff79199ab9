// EVENTSEM, MUTEXSEM, CRITSECT and RAISETHREADPRIORITY over the kernel's objects.
#include "framework/os/semaphores.h"

#include <new>
#include <stdio.h>
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/os/osys_process.h"

namespace {

// The assertion report's info text for a handle.
struct HANDLEINFO {
  // Formats the handle as "handle= " plus its pointer text, giving the assertion report an info
  // string that needs no allocation.
  explicit HANDLEINFO(const void *handle) { snprintf(Text, sizeof(Text), "handle= %p", handle); }
  char Text[48];
};

// Maps the class's timeouts onto WaitForSingleObject: any negative value becomes INFINITE, 0 only
// polls, and 500 waits up to half a second.
DWORD Timeout(int timeout) { return timeout < 0 ? INFINITE : static_cast<DWORD>(timeout); }

} // namespace

// ---------------------------------------------------------------- EVENTSEM

EVENTSEM::EVENTSEM(BOOL signalled) : hev(CreateEventA(nullptr, TRUE, signalled ? TRUE : FALSE, nullptr)) {
  // A failed creation is reported, but the object still exists with a null hev, and from then on
  // Set, Reset and Wait return FALSE.
  ORLIX_ASSERT_TEXT(hev != nullptr, "this->hev", nullptr);
  LOGIT(7, "EVENTSEM::EVENTSEM created %p\n", hev);
}

// Without a handle there is nothing to close and nothing is reported.
EVENTSEM::~EVENTSEM() {
  if (!hev)
    return;
  BOOL ok = CloseHandle(hev);
  LOGIT(12, "EVENTSEM::~EVENTSEM deleted %p, ok= %d\n", hev, ok);
  ORLIX_ASSERT_TEXT(ok, "ok", HANDLEINFO(hev).Text);
}

BOOL EVENTSEM::Set() {
  LOGIT(12, "EVENTSEM::Set %p\n", hev);
  // A null handle gives FALSE without an assertion; only a refusal by Windows for a real handle is
  // reported.
  if (!hev)
    return FALSE;
  BOOL ok = SetEvent(hev);
  ORLIX_ASSERT_TEXT(ok, "ok", HANDLEINFO(hev).Text);
  return ok ? TRUE : FALSE;
}

BOOL EVENTSEM::Reset() {
  LOGIT(12, "EVENTSEM::Reset %p\n", hev);
  if (!hev)
    return FALSE;
  BOOL ok = ResetEvent(hev);
  ORLIX_ASSERT_TEXT(ok, "ok", HANDLEINFO(hev).Text);
  return ok ? TRUE : FALSE;
}

BOOL EVENTSEM::Wait(int timeout) {
  // A null handle short-circuits to WAIT_FAILED without a system call. A timeout (WAIT_TIMEOUT)
  // returns FALSE and is not reported.
  DWORD rc = hev ? WaitForSingleObject(hev, Timeout(timeout)) : WAIT_FAILED;
  LOGIT(12, "EVENTSEM::Wait %p rc=%d\n", hev, static_cast<int>(rc));
  if (hev)
    ORLIX_ASSERT_TEXT(rc != WAIT_FAILED, "rc!=WAIT_FAILED", HANDLEINFO(hev).Text);
  return rc == WAIT_OBJECT_0;
}

// ---------------------------------------------------------------- MUTEXSEM

MUTEXSEM::MUTEXSEM(BOOL owned, const char *name)
    : hmux(CreateMutexA(nullptr, owned ? TRUE : FALSE, name)),
      Existed(hmux != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
  ORLIX_ASSERT_TEXT(hmux != nullptr, "this->hmux", name);
  LOGIT(11, "MUTEXSEM::MUTEXSEM created %p, name= %s\n", hmux, name ? name : "(null)");
  // Existed reads GetLastError directly after CreateMutexA in the initializer list, before any
  // other call can overwrite it. hmux is declared before Existed, so it is initialized first, and
  // that member order must be kept.
  if (Existed)
    LOGIT("MUTEXSEM::MUTEXSEM %s already existed%s\n", name, owned ? ", not owned" : "");
}

MUTEXSEM::~MUTEXSEM() {
  if (!hmux)
    return;
  LOGIT(11, "MUTEXSEM::MUTEXSEM delete %p\n", hmux);
  BOOL ok = CloseHandle(hmux);
  ORLIX_ASSERT_TEXT(ok, "ok", HANDLEINFO(hmux).Text);
}

// Shared tail of Obtain and WinObtain. WAIT_ABANDONED counts as success because the waiting thread
// then owns the mutex, while a timeout returns FALSE unreported.
BOOL MUTEXSEM::Obtained(unsigned long rc, const char *how) {
  LOGIT(11, "MUTEXSEM::%s %p rc= %d\n", how, hmux, static_cast<int>(rc));
  if (hmux)
    ORLIX_ASSERT_TEXT(rc != WAIT_FAILED, "rc!=WAIT_FAILED", HANDLEINFO(hmux).Text);
  return rc == WAIT_OBJECT_0 || rc == WAIT_ABANDONED;
}

BOOL MUTEXSEM::Obtain(int timeout) {
  DWORD rc = hmux ? WaitForSingleObject(hmux, Timeout(timeout)) : WAIT_FAILED;
  return Obtained(rc, "Obtain");
}

// The null handle still goes through Obtained, so both paths trace the same way; timeout is passed
// on untranslated.
BOOL MUTEXSEM::WinObtain(int timeout) {
  if (!hmux)
    return Obtained(WAIT_FAILED, "WinObtain");
  return Obtained(OSYS::WaitForSingleObjectPumping(hmux, timeout), "WinObtain");
}

BOOL MUTEXSEM::Release() {
  // ReleaseMutex also fails when the calling thread does not own the mutex, and that failure is
  // reported below.
  BOOL ok = hmux ? ReleaseMutex(hmux) : FALSE;
  LOGIT(11, "MUTEXSEM::Release %p rc= %d\n", hmux, ok);
  if (hmux)
    ORLIX_ASSERT_TEXT(ok, "ok", HANDLEINFO(hmux).Text);
  return ok ? TRUE : FALSE;
}

// ---------------------------------------------------------------- CRITSECT

CRITSECT::CRITSECT() : pCritSect(new (std::nothrow) CRITICAL_SECTION) {
  // The nothrow allocation leaves pCritSect null on failure; Enter and Leave then do nothing at
  // all.
  ORLIX_ASSERT_TEXT(pCritSect != nullptr, "this->pCritSect", nullptr);
  if (pCritSect)
    InitializeCriticalSection(pCritSect);
}

CRITSECT::~CRITSECT() {
  if (!pCritSect)
    return;
  // The section is deleted before its memory is released.
  DeleteCriticalSection(pCritSect);
  delete pCritSect;
}

void CRITSECT::Enter() {
  if (pCritSect)
    EnterCriticalSection(pCritSect);
}

void CRITSECT::Leave() {
  if (pCritSect)
    LeaveCriticalSection(pCritSect);
}

// ---------------------------------------------------------------- RAISETHREADPRIORITY

RAISETHREADPRIORITY::RAISETHREADPRIORITY(int priority, int restore)
    : hThread(GetCurrentThread()), Restore(restore), RaiseOk(FALSE) {
  LOGIT(1, "RAISETHREADPRIORITY::RAISETHREADPRIORITY prio= %d\n", priority);
  // A real handle, so that the destructor restores this thread even when it runs on another one.
  HANDLE real = nullptr;
  // When duplication fails, hThread keeps the pseudo-handle, and the destructor then leaves it
  // unclosed.
  if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &real,
                      THREAD_QUERY_INFORMATION | THREAD_SET_INFORMATION, FALSE, 0))
    hThread = real;
  int origclass = GetThreadPriority(hThread);
  // Example: a thread at THREAD_PRIORITY_NORMAL (0), raised to 2 with restore -1, gets 0 back when
  // the object is destroyed.
  if (Restore == -1)
    Restore = origclass;
  RaiseOk = SetThreadPriority(hThread, priority) ? TRUE : FALSE;
  LOGIT(1, "RAISETHREADPRIORITY::RAISETHREADPRIORITY done, ok= %d, origclass= %d\n", RaiseOk, origclass);
}

RAISETHREADPRIORITY::~RAISETHREADPRIORITY() {
  LOGIT(1, "RAISETHREADPRIORITY::~RAISETHREADPRIORITY (RaiseOk=%d)\n", RaiseOk);
  BOOL rc = FALSE;
  // The priority is restored only after a successful raise, so a refused raise leaves the thread's
  // priority untouched.
  if (RaiseOk)
    rc = SetThreadPriority(hThread, Restore) ? TRUE : FALSE;
  LOGIT(1, "RAISETHREADPRIORITY::~RAISETHREADPRIORITY done (rc= %d)\n", rc);
  // Only the duplicated real handle needs closing; the pseudo-handle compares equal to
  // GetCurrentThread().
  if (hThread != GetCurrentThread())
    CloseHandle(hThread);
}

// Neither Restore nor RaiseOk changes here, so the destructor still restores according to the
// constructor's outcome.
BOOL RAISETHREADPRIORITY::SetPriority(int priority) {
  LOGIT(1, "RAISETHREADPRIORITY::SetPriority called, prio= %d\n", priority);
  return SetThreadPriority(hThread, priority) ? TRUE : FALSE;
}

// The framework's synchronisation classes: an event, a recursive mutex, a critical section and a
// scoped thread priority. Each traces its life and reports refusals by Windows.
#pragma once

#include "framework/app/orlixtypes.h"

struct _RTL_CRITICAL_SECTION;

// A manual-reset, unnamed event. When the event could not be created every operation fails.
class EVENTSEM {
public:
  // Creates the event, set at once when signalled is TRUE.
  explicit EVENTSEM(BOOL signalled = FALSE);
  ~EVENTSEM();
  EVENTSEM(const EVENTSEM &) = delete;
  EVENTSEM &operator=(const EVENTSEM &) = delete;

  BOOL Set();
  BOOL Reset();
  // TRUE when the event is set within timeout ms (-1 waits for ever, 0 only looks).
  BOOL Wait(int timeout = -1);
  // The event handle (a HANDLE) for waits on several objects; NULL when creation failed.
  void *Handle() const { return hev; }

private:
  void *hev;
};

// A recursive mutex, unnamed unless a name is given; the owner releases it as often as it obtained it.
class MUTEXSEM {
public:
  // Creates (or opens, when a mutex of that name exists) the mutex, owned by the creating thread
  // when owned is TRUE. A mutex that already existed is opened but not owned: see AlreadyExisted.
  explicit MUTEXSEM(BOOL owned = FALSE, const char *name = nullptr);
  ~MUTEXSEM();
  MUTEXSEM(const MUTEXSEM &) = delete;
  MUTEXSEM &operator=(const MUTEXSEM &) = delete;

  // TRUE when the mutex was obtained within timeout ms (-1 for ever); an abandoned mutex counts as
  // obtained.
  BOOL Obtain(int timeout = -1);
  // The same, but the calling thread's window messages are processed while it waits
  // (OSYS::WaitForSingleObjectPumping), so that its windows stay responsive.
  BOOL WinObtain(int timeout = -1);
  // Releases one level of ownership.
  BOOL Release();
  void *Handle() const { return hmux; }
  // TRUE when a named mutex of that name existed before this object opened it; it is then not owned,
  // even when owned was asked for.
  BOOL AlreadyExisted() const { return Existed; }

private:
  BOOL Obtained(unsigned long rc, const char *how);
  void *hmux;
  BOOL Existed;
};

// A critical section for short locks that are never held across a wait.
class CRITSECT {
public:
  CRITSECT();
  ~CRITSECT();
  CRITSECT(const CRITSECT &) = delete;
  CRITSECT &operator=(const CRITSECT &) = delete;

  void Enter();
  void Leave();

private:
  _RTL_CRITICAL_SECTION *pCritSect;
};

// Holds a CRITSECT for one scope.
class CRITSECTLOCK {
public:
  explicit CRITSECTLOCK(CRITSECT &section) : Section(section) { Section.Enter(); }
  ~CRITSECTLOCK() { Section.Leave(); }
  CRITSECTLOCK(const CRITSECTLOCK &) = delete;
  CRITSECTLOCK &operator=(const CRITSECTLOCK &) = delete;

private:
  CRITSECT &Section;
};

// Holds a MUTEXSEM for one scope (infinite wait).
class MUTEXLOCK {
public:
  explicit MUTEXLOCK(MUTEXSEM &mutex) : Mutex(mutex), Ok(mutex.Obtain(-1)) {}
  ~MUTEXLOCK() {
    if (Ok)
      Mutex.Release();
  }
  MUTEXLOCK(const MUTEXLOCK &) = delete;
  MUTEXLOCK &operator=(const MUTEXLOCK &) = delete;
  BOOL Obtained() const { return Ok; }

private:
  MUTEXSEM &Mutex;
  BOOL Ok;
};

// Sets the calling thread's priority (a THREAD_PRIORITY_* value) for the object's life; the
// destructor restores restore, or the priority found at construction when restore is -1, and only
// when the raise succeeded.
class RAISETHREADPRIORITY {
public:
  explicit RAISETHREADPRIORITY(int priority, int restore = -1);
  ~RAISETHREADPRIORITY();
  RAISETHREADPRIORITY(const RAISETHREADPRIORITY &) = delete;
  RAISETHREADPRIORITY &operator=(const RAISETHREADPRIORITY &) = delete;

  // Changes the priority of the object's thread; TRUE on success.
  BOOL SetPriority(int priority);
  BOOL Raised() const { return RaiseOk; }

private:
  void *hThread;
  int Restore;
  BOOL RaiseOk;
};

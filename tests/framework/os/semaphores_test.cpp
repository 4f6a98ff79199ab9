// EVENTSEM, MUTEXSEM, CRITSECT and RAISETHREADPRIORITY on real kernel objects and real threads.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "framework/app/orlix.h"
#include "framework/os/osys_process.h"
#include "framework/os/semaphores.h"
#include "tests/framework/os/oslog.h"
#include "tests/support/tracecapture.h"

namespace {

// Runs a function on a thread of its own and joins it when destroyed.
template <typename FUNCTION> class WORKER {
public:
  // Function is initialised before the thread starts, because it is declared before Thread and Run
  // reads it. The thread may already be running when the constructor returns, so the object must
  // stay where it is.
  explicit WORKER(FUNCTION function) : Function(function) {
    Thread = OSYS::CreateThread(&WORKER::Run, this);
    EXPECT_TRUE(Thread.IsValid());
  }
  // Deleting a worker waits for its function to finish. The tests use delete Start(...) as "run on
  // another thread and wait".
  ~WORKER() { Join(); }
  // Waits up to 10000 ms. A successful WaitThread closes the handle, so a later Join finds it
  // invalid and does nothing.
  void Join() {
    if (Thread.IsValid()) {
      EXPECT_TRUE(OSYS::WaitThread(Thread, 10000));
    }
  }

private:
  // A thread entry with the __stdcall signature. It gets back the WORKER that was passed as the
  // thread argument.
  static unsigned __stdcall Run(void *self) {
    static_cast<WORKER *>(self)->Function();
    return 0;
  }
  FUNCTION Function;
  OWNEDHANDLE Thread;
};

// Allocated on the heap so the caller chooses when to join, by deleting the worker. The lambda's
// type is deduced.
template <typename FUNCTION> WORKER<FUNCTION> *Start(FUNCTION function) { return new WORKER<FUNCTION>(function); }

// Formats the pointer with %p, as the trace lines print handles, so the expected text matches
// exactly.
std::string Hex(const void *handle) {
  char text[32];
  snprintf(text, sizeof(text), "%p", handle);
  return text;
}

} // namespace

// Wait(0) only polls. A default EVENTSEM starts unset; one built with TRUE starts set.
TEST(EventSem, WaitZeroTellsWhetherTheEventIsSet) {
  EVENTSEM event;
  EXPECT_FALSE(event.Wait(0));
  EXPECT_TRUE(event.Set());
  EXPECT_TRUE(event.Wait(0));
  EXPECT_TRUE(event.Wait(0)) << "a manual-reset event stays set";
  EXPECT_TRUE(event.Reset());
  EXPECT_FALSE(event.Wait(0));
  EVENTSEM signalled(TRUE);
  EXPECT_TRUE(signalled.Wait(0));
}

// Wait(-1) waits without a limit. The bounds of 80 and 40 ms leave 20 and 10 ms of slack for timer
// granularity.
TEST(EventSem, AnotherThreadWakesTheWaiter) {
  EVENTSEM event;
  double before = OSTEST::NowMs();
  auto *worker = Start([&] {
    Sleep(100);
    event.Set();
  });
  EXPECT_TRUE(event.Wait(-1));
  EXPECT_GE(OSTEST::NowMs() - before, 80.0);
  // Joins the worker before before is reused for the time-out check.
  delete worker;
  EVENTSEM never;
  before = OSTEST::NowMs();
  EXPECT_FALSE(never.Wait(50));
  EXPECT_GE(OSTEST::NowMs() - before, 40.0);
}

TEST(EventSem, TracesItsLifeAtLevelsSevenAndTwelve) {
  TESTSUPPORT::TRACECAPTURE trace(12);
  void *handle;
  {
    // The handle is saved here because the object is gone when the log is read after this scope,
    // which also puts the destructor's line in the log.
    EVENTSEM event;
    handle = event.Handle();
    event.Set();
    event.Wait(0);
    event.Reset();
  }
  std::string log = trace.Content();
  std::string h = Hex(handle);
  EXPECT_NE(log.find("] EVENTSEM::EVENTSEM created " + h + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] EVENTSEM::Set " + h + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] EVENTSEM::Wait " + h + " rc=0\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] EVENTSEM::Reset " + h + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] EVENTSEM::~EVENTSEM deleted " + h + ", ok= 1\r\n"), std::string::npos) << log;
}

TEST(MutexSem, OwnerReentersAndReleasesAsOften) {
  MUTEXSEM mutex;
  // The owner obtains twice, so it must release twice before another thread can get the mutex.
  ASSERT_TRUE(mutex.Obtain(-1));
  ASSERT_TRUE(mutex.Obtain(0));
  // Runs Obtain(0) on another thread and joins it before returning, so got is read only after the
  // worker has finished.
  auto tryobtain = [&] {
    BOOL got = FALSE;
    delete Start([&] {
      got = mutex.Obtain(0);
      if (got)
        mutex.Release();
    });
    return got;
  };
  EXPECT_FALSE(tryobtain());
  EXPECT_TRUE(mutex.Release());
  EXPECT_FALSE(tryobtain()) << "one level of ownership is still held";
  EXPECT_TRUE(mutex.Release());
  EXPECT_TRUE(tryobtain());
  // Both levels have been released, so this thread no longer owns the mutex.
  EXPECT_FALSE(mutex.Release()) << "releasing a mutex not owned fails";
}

TEST(MutexSem, CreatedOwnedAndNamedMutexesAreShared) {
  // The process id in the name keeps test processes that run at the same time from sharing the
  // mutex.
  std::string name = "OrlixSetupTestMutex_" + std::to_string(GetCurrentProcessId());
  MUTEXSEM first(TRUE, name.c_str());
  BOOL got = TRUE;
  delete Start([&] {
    MUTEXSEM second(FALSE, name.c_str());
    // The creator still owns the mutex, so this 50 ms wait runs out.
    got = second.Obtain(50);
  });
  EXPECT_FALSE(got) << "the creator owns the named mutex";
  EXPECT_TRUE(first.Release());
  delete Start([&] {
    MUTEXSEM second(FALSE, name.c_str());
    got = second.Obtain(1000);
    if (got)
      second.Release();
  });
  EXPECT_TRUE(got);
}

// The uninstall launcher guards itself with a named mutex asked to be owned: a second one must learn
// that it does not own it.
TEST(MutexSem, AnOwnedMutexWhoseNameExistsSaysSo) {
  // The first creation of the name reports it did not exist. A second creation on another thread
  // sees it exists and cannot obtain it while the first still owns it.
  std::string name = "OrlixSetupTestExisting_" + std::to_string(GetCurrentProcessId());
  MUTEXSEM first(TRUE, name.c_str());
  EXPECT_FALSE(first.AlreadyExisted());
  BOOL existed = FALSE, owned = TRUE;
  delete Start([&] {
    MUTEXSEM second(TRUE, name.c_str());
    existed = second.AlreadyExisted();
    owned = second.Obtain(0);
  });
  EXPECT_TRUE(existed);
  EXPECT_FALSE(owned);
  EXPECT_FALSE(MUTEXSEM().AlreadyExisted()) << "an unnamed mutex is always new";
  EXPECT_TRUE(first.Release());
}

// The worker ends while still owning the mutex. The test expects Obtain to succeed on the
// abandoned mutex.
TEST(MutexSem, AnAbandonedMutexIsObtained) {
  MUTEXSEM mutex;
  delete Start([&] { EXPECT_TRUE(mutex.Obtain(-1)); });
  EXPECT_TRUE(mutex.Obtain(1000));
  EXPECT_TRUE(mutex.Release());
}

TEST(MutexSem, TracesAtLevelEleven) {
  TESTSUPPORT::TRACECAPTURE trace(11);
  void *handle;
  {
    // A null name is traced as "(null)". In the trace, Obtain reports rc= 0 and Release reports
    // rc= 1.
    MUTEXSEM mutex(FALSE, nullptr);
    handle = mutex.Handle();
    mutex.Obtain(-1);
    mutex.Release();
  }
  std::string log = trace.Content();
  std::string h = Hex(handle);
  EXPECT_NE(log.find("] MUTEXSEM::MUTEXSEM created " + h + ", name= (null)\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] MUTEXSEM::Obtain " + h + " rc= 0\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] MUTEXSEM::Release " + h + " rc= 1\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] MUTEXSEM::MUTEXSEM delete " + h + "\r\n"), std::string::npos) << log;
}

namespace {
// Counts every call of the installed pump.
std::atomic<int> PumpCalls;
// Removes up to count queued messages without dispatching them and returns the unused part of the
// budget, the same contract the ProcessMessages test checks.
int CountingPump(int count) {
  PumpCalls++;
  MSG msg;
  int dispatched = 0;
  while (dispatched < count && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    dispatched++;
  return count - dispatched;
}
} // namespace

TEST(MutexSem, WinObtainPumpsMessagesWhileItWaits) {
  MUTEXSEM mutex;
  EVENTSEM held, release;
  // The owner holds the mutex until release is set, so WinObtain on this thread has to wait.
  auto *owner = Start([&] {
    mutex.Obtain(-1);
    held.Set();
    release.Wait(-1);
    mutex.Release();
  });
  ASSERT_TRUE(held.Wait(5000));
  OSYS::SetMessagePump(CountingPump);
  PumpCalls = 0;
  // Posts a message so the pumping wait has something in this thread's queue.
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 7, 0, 0);
  // The 100 ms wait runs out, and the pump must have been called at least once during it.
  EXPECT_FALSE(mutex.WinObtain(100)) << "held by the other thread";
  EXPECT_GE(PumpCalls.load(), 1);
  auto *releaser = Start([&] {
    Sleep(100);
    release.Set();
  });
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 8, 0, 0);
  EXPECT_TRUE(mutex.WinObtain(-1));
  EXPECT_TRUE(mutex.Release());
  // Removes the pump before the workers are joined, so no later test calls CountingPump.
  OSYS::SetMessagePump(nullptr);
  // The releaser is deleted first. The owner has released the mutex by then, so joining it does
  // not block.
  delete releaser;
  delete owner;
}

TEST(MessagePump, ThePlainLoopDispatchesUpToCount) {
  MSG msg;
  // Empties the queue first so leftover messages don't change the counts.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  for (int i = 0; i < 5; i++)
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + i, 0, 0);
  // Five messages with a budget of 42 leave 37. The now empty queue leaves all 42.
  EXPECT_EQ(OSYS::ProcessMessages(42), 37);
  EXPECT_EQ(OSYS::ProcessMessages(42), 42);
  for (int i = 0; i < 3; i++)
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + i, 0, 0);
  // Three messages with a budget of 2 leave 0. The one remaining message then leaves 1.
  EXPECT_EQ(OSYS::ProcessMessages(2), 0);
  EXPECT_EQ(OSYS::ProcessMessages(2), 1);
}

TEST(MessagePump, PumpingWaitOnASignalledHandleReturnsAtOnce) {
  EVENTSEM set(TRUE), unset;
  // The result is the raw Win32 wait code: WAIT_OBJECT_0 at once for a set event, WAIT_TIMEOUT for
  // an unset one.
  EXPECT_EQ(OSYS::WaitForSingleObjectPumping(set.Handle(), 1000), static_cast<unsigned long>(WAIT_OBJECT_0));
  EXPECT_EQ(OSYS::WaitForSingleObjectPumping(unset.Handle(), 30), static_cast<unsigned long>(WAIT_TIMEOUT));
}

TEST(CritSect, KeepsTwoThreadsApart) {
  CRITSECT section;
  long counter = 0;
  // A read, a pause and a write. Sleep(0) every 1024 iterations invites a thread switch between
  // the read and the write, which would lose updates without the lock. Two threads of 20000
  // iterations give 40000.
  auto work = [&] {
    for (int i = 0; i < 20000; i++) {
      CRITSECTLOCK lock(section);
      long value = counter;
      if ((i & 1023) == 0)
        Sleep(0);
      counter = value + 1;
    }
  };
  auto *one = Start(work);
  auto *two = Start(work);
  delete one;
  delete two;
  EXPECT_EQ(counter, 40000);
}

TEST(RaiseThreadPriority, RaisesAndRestores) {
  TESTSUPPORT::TRACECAPTURE trace(1);
  // Starts from normal priority, and the end of the test sets it back to normal.
  ASSERT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
  {
    RAISETHREADPRIORITY raise(THREAD_PRIORITY_ABOVE_NORMAL);
    EXPECT_TRUE(raise.Raised());
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);
    EXPECT_TRUE(raise.SetPriority(THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
  }
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
  { RAISETHREADPRIORITY raise(THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_LOWEST); }
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_LOWEST);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  std::string log = trace.Content();
  // prio= 1 and prio= -1 are the Win32 values of THREAD_PRIORITY_ABOVE_NORMAL and
  // THREAD_PRIORITY_BELOW_NORMAL.
  EXPECT_NE(log.find("] RAISETHREADPRIORITY::RAISETHREADPRIORITY prio= 1\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] RAISETHREADPRIORITY::RAISETHREADPRIORITY done, ok= 1, origclass= 0\r\n"), std::string::npos);
  EXPECT_NE(log.find("] RAISETHREADPRIORITY::SetPriority called, prio= -1\r\n"), std::string::npos);
  EXPECT_NE(log.find("] RAISETHREADPRIORITY::~RAISETHREADPRIORITY (RaiseOk=1)\r\n"), std::string::npos);
  EXPECT_NE(log.find("] RAISETHREADPRIORITY::~RAISETHREADPRIORITY done (rc= 1)\r\n"), std::string::npos);
}

TEST(RaiseThreadPriority, AFailedRaiseRestoresNothing) {
  // 12345 is no valid priority, so the raise fails and Raised() reports it.
  RAISETHREADPRIORITY raise(12345);
  EXPECT_FALSE(raise.Raised());
}

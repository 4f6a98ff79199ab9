// OSYS threads: CreateThread, ThreadInit, WaitThread with and without time-outs, CloseThread.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "framework/app/approot.h"
#include "framework/app/crashlevel.h"
#include "framework/app/orlix.h"
#include "framework/os/osys_process.h"
#include "framework/os/semaphores.h"
#include "tests/framework/os/oslog.h"
#include "tests/support/tracecapture.h"
#include "tests/support/testsupport.h"

namespace {

// Blocks until the event is set, then exits with 17 so the exit code can be checked.
unsigned __stdcall WaitForEvent(void *event) {
  static_cast<EVENTSEM *>(event)->Wait(-1);
  return 17;
}

// Stores its own thread id in the caller's DWORD, which is read after the wait.
unsigned __stdcall RecordThread(void *tid) {
  *static_cast<DWORD *>(tid) = GetCurrentThreadId();
  return 0;
}

struct PAIR {
  // Stop releases the thread; the thread sets Done to show it is still running.
  EVENTSEM *Stop, *Done;
};

unsigned __stdcall StopThenDone(void *p) {
  static_cast<PAIR *>(p)->Stop->Wait(-1);
  static_cast<PAIR *>(p)->Done->Set();
  return 0;
}

// Reads the crash dump level as the new thread sees it.
unsigned __stdcall ReadCrashLevel(void *p) {
  *static_cast<int *>(p) = GetCrashDumpLevel();
  return 0;
}

} // namespace

TEST(Thread, CreateThreadRunsTheFunctionAndTracesTheHandle) {
  TESTSUPPORT::TRACECAPTURE trace;
  DWORD tid = 0;
  OWNEDHANDLE thread = OSYS::CreateThread(RecordThread, &tid);
  // The handle is saved first because the successful wait closes it. The trace prints the thread
  // id as %04x.
  HANDLE handle = thread.Get();
  ASSERT_TRUE(thread.IsValid());
  EXPECT_TRUE(OSYS::WaitThread(thread, -1));
  EXPECT_FALSE(thread.IsValid()) << "the wait closed the handle";
  EXPECT_NE(tid, 0u);
  EXPECT_NE(tid, GetCurrentThreadId());
  char expected[96];
  snprintf(expected, sizeof(expected), "] OSYS::CreateThread returned hthread= %p, tid= %04x\r\n", handle,
           static_cast<unsigned>(tid));
  EXPECT_NE(trace.Content().find(expected), std::string::npos) << trace.Content();
}

TEST(Thread, WaitThreadZeroPollsWithoutATraceLine) {
  TESTSUPPORT::TRACECAPTURE trace;
  EVENTSEM stop;
  OWNEDHANDLE thread = OSYS::CreateThread(WaitForEvent, &stop);
  ASSERT_TRUE(thread.IsValid());
  // A zero time-out only polls, and leaves no trace line.
  EXPECT_FALSE(OSYS::WaitThread(thread, 0));
  EXPECT_EQ(trace.Count("OSYS::WaitThread"), 0u);
  // A 30 ms time-out traces a line before the wait and a "failed" line after it.
  EXPECT_FALSE(OSYS::WaitThread(thread, 30));
  char before[64], failed[64];
  snprintf(before, sizeof(before), "] OSYS::WaitThread hthread=%p, timeout=30\r\n", thread.Get());
  snprintf(failed, sizeof(failed), "] OSYS::WaitThread hthread=%p timeout=30 failed ", thread.Get());
  std::string log = trace.Content();
  EXPECT_NE(log.find(before), std::string::npos) << log;
  EXPECT_NE(log.find(failed), std::string::npos) << log;
  // The handle is still open after a failed wait: the thread's exit code can be read through it.
  stop.Set();
  WaitForSingleObject(thread.Get(), INFINITE);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread.Get(), &code));
  EXPECT_EQ(code, 17u);
  // The thread has ended, so even a zero time-out now succeeds.
  EXPECT_TRUE(OSYS::WaitThread(thread, 0));
}

TEST(Thread, WaitThreadOnNullReportsTheCondition) {
  TESTSUPPORT::INFOLDER here;
  OWNEDHANDLE none;
  // A null handle returns FALSE and logs one report with the condition "hthread!=NULL".
  EXPECT_FALSE(OSYS::WaitThread(none, 0));
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("hthread!=NULL"), 1);
}

TEST(Thread, CloseThreadLeavesTheThreadRunning) {
  EVENTSEM stop, done;
  PAIR pair{&stop, &done};
  OWNEDHANDLE thread = OSYS::CreateThread(StopThenDone, &pair);
  ASSERT_TRUE(thread.IsValid());
  // Only the handle is closed. The thread keeps running until stop is set and then sets done.
  OSYS::CloseThread(thread);
  EXPECT_FALSE(thread.IsValid());
  stop.Set();
  EXPECT_TRUE(done.Wait(5000));
}

TEST(Thread, ThreadInitKeepsTheCrashDumpLevel) {
  // A thread created after this sees level 3. A later lower setting is ignored.
  SetCrashDumpLevel(3);
  int seen = -1;
  OWNEDHANDLE thread = OSYS::CreateThread(ReadCrashLevel, &seen);
  EXPECT_TRUE(OSYS::WaitThread(thread, -1));
  EXPECT_EQ(seen, 3);
  SetCrashDumpLevel(1);
  EXPECT_EQ(GetCrashDumpLevel(), 3) << "the level never decreases";
}

// Written by the hook on the new thread and read here after the join.
DWORD volatile HookedThread = 0;

TEST(Thread, EveryThreadRunsTheInstalledStartHookFirst) {
  // The hook runs on the created thread before RecordThread, so it records that thread's id.
  OSYS::SetThreadInitHook([] { HookedThread = GetCurrentThreadId(); });
  DWORD tid = 0;
  OWNEDHANDLE thread = OSYS::CreateThread(RecordThread, &tid);
  EXPECT_TRUE(OSYS::WaitThread(thread, -1));
  AppInstallServices();
  EXPECT_EQ(HookedThread, tid);
}

TEST(Thread, SleepPausesTheThread) {
  double before = OSTEST::NowMs();
  OSYS::Sleep(60);
  // 55 ms leaves 5 ms of slack for timer granularity.
  EXPECT_GE(OSTEST::NowMs() - before, 55.0);
}

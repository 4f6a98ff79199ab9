// The device base over a device of the test that serves bytes from memory: Read's stop rules, the
// pushback, the status answers and the reader thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>

#include "framework/net/ios.h"
#include "tests/framework/os/oslog.h"

namespace {

// Serves Data in pieces of at most Piece bytes per device read; Connected until told otherwise.
class MEMORYDEVICE : public BASEIO {
public:
  // Tests that need the reader thread pass 0 here instead of DEVFLAG_NODAEMON, as
  // DaemonFillsTheQueueAndEndsWhenKilled does.
  explicit MEMORYDEVICE(unsigned flags = DEVFLAG_NODAEMON) : BASEIO("", "", "", flags) {}
  // Stops any reader thread while Data and DataLock still exist; members of this class are
  // destroyed before the base destructor runs, so a thread left running into it could call DevRead
  // on freed members.
  ~MEMORYDEVICE() override { KillDaemon(TRUE); }

  // Hands out at most min(*length, Piece) bytes from the front of Data: with Piece 3 and *length
  // 100, "abcdefgh\nrest" comes out as "abc", then "def", and so on. DevReads counts every call,
  // so tests can count the base's polling passes.
  BOOL DevRead(void *buffer, int *length, int timeout) override {
    DevReads++;
    std::string taken;
    {
      // Held because Add and DevGetNumAvail run on the test thread while a reader thread may be
      // inside DevRead.
      MUTEXLOCK lock(DataLock);
      taken = Data.substr(0, static_cast<size_t>(std::min(*length, Piece)));
      Data.erase(0, taken.size());
    }
    if (taken.empty()) {
      *length = 0;
      // Sleeping for the timeout mimics a device that waits for data, so the elapsed time and the
      // call count in the polling test follow the timeout the base passes; a timeout of 0 returns
      // at once.
      if (timeout > 0)
        Sleep(static_cast<DWORD>(timeout));
      return FALSE;
    }
    memcpy(buffer, taken.data(), taken.size());
    *length = static_cast<int>(taken.size());
    return TRUE;
  }
  BOOL DevWrite(const void *bytes, int length) override {
    Written.append(static_cast<const char *>(bytes), static_cast<size_t>(length));
    return TRUE;
  }
  int DevGetNumAvail() override {
    MUTEXLOCK lock(DataLock);
    return static_cast<int>(Data.size());
  }
  BOOL DevIsConnected() override { return Connected; }
  BOOL DevIsReady() override { return TRUE; }
  // MakeCall reconnects and reports TRUE; DropCall clears Connected and still returns TRUE through
  // the negation.
  BOOL MakeCall(const char *) override { return Connected = TRUE; }
  BOOL AcceptCall() override { return FALSE; }
  BOOL DropCall() override { return !(Connected = FALSE); }
  void Add(const std::string &bytes) {
    MUTEXLOCK lock(DataLock);
    Data += bytes;
  }

  MUTEXSEM DataLock;
  std::string Data;
  std::string Written;
  // 1 << 20 = 1048576 bytes, so unless a test lowers it one device read takes all queued data.
  int Piece = 1 << 20;
  std::atomic<BOOL> Connected{TRUE};
  std::atomic<int> DevReads{0};
};

// n goes in as the buffer's room and comes back as the count Read delivered; the string is trimmed
// to it, so a failed read gives "".
std::string DoRead(BASEIO &device, int room, int timeout, const char *delimiters, BOOL *ok = nullptr) {
  std::string out(static_cast<size_t>(room), '\0');
  int n = room;
  BOOL result = device.Read(&out[0], &n, timeout, delimiters);
  if (ok)
    *ok = result;
  out.resize(static_cast<size_t>(n));
  return out;
}

// With timeout 0 and nothing queued, Read must try the device exactly once and report failure.
TEST(BaseIo, TimeoutZeroWithoutDataReturnsAfterOnePass) {
  MEMORYDEVICE device;
  BOOL ok = TRUE;
  EXPECT_EQ(DoRead(device, 10, 0, nullptr, &ok), "");
  EXPECT_FALSE(ok);
  EXPECT_EQ(device.DevReads, 1);
}

TEST(BaseIo, LineReadStopsAtTheLineFeedAndKeepsTheRest) {
  MEMORYDEVICE device;
  device.Add("220 hello\r\n250 next\r\n");
  EXPECT_EQ(DoRead(device, 100, 1000, "\n"), "220 hello\r\n");
  EXPECT_EQ(DoRead(device, 100, 1000, "\n"), "250 next\r\n");
}

TEST(BaseIo, LineArrivingInPiecesIsCollectedUpToItsEnd) {
  MEMORYDEVICE device;
  device.Piece = 3;
  device.Add("abcdefgh\nrest");
  EXPECT_EQ(DoRead(device, 100, 1000, "\n"), "abcdefgh\n");
}

// Data is left but the device is no longer connected, so Read must hand over "partial" well before
// the 5000 ms timeout instead of waiting for a line end.
TEST(BaseIo, ReadReturnsEarlyWhenTheConnectionIsGoneAndNothingIsLeft) {
  MEMORYDEVICE device;
  device.Add("partial");
  device.Connected = FALSE;
  double start = OSTEST::NowMs();
  EXPECT_EQ(DoRead(device, 100, 5000, "\n"), "partial");
  EXPECT_LT(OSTEST::NowMs() - start, 1000);
}

// 8 to 12 device reads within a 1000 ms timeout means Read waits in slices of about 100 ms rather
// than in one call.
TEST(BaseIo, ReadWithoutDataPollsInSlicesUntilItsTimeout) {
  MEMORYDEVICE device;
  double start = OSTEST::NowMs();
  BOOL ok = TRUE;
  DoRead(device, 10, 1000, nullptr, &ok);
  double elapsed = OSTEST::NowMs() - start;
  EXPECT_FALSE(ok);
  EXPECT_GE(elapsed, 950);
  EXPECT_LT(elapsed, 2000);
  EXPECT_GE(device.DevReads, 8);
  EXPECT_LE(device.DevReads, 12);
}

TEST(BaseIo, PushbackComesBeforeQueuedBytes) {
  MEMORYDEVICE device;
  device.Add("queued");
  device.PushBack("ab", 2);
  EXPECT_EQ(DoRead(device, 8, 500, nullptr), "abqueued");
}

TEST(BaseIo, WriteTakesACStringForLengthMinusOne) {
  MEMORYDEVICE device;
  // A length of -1 makes Write take the text up to its terminating NUL.
  EXPECT_TRUE(device.Write("HELO x\r\n", -1));
  EXPECT_EQ(device.Written, "HELO x\r\n");
}

TEST(BaseIo, StatusAnswersOfTheBase) {
  MEMORYDEVICE device;
  // The keys are matched regardless of case; an unknown key gets "BASEIO::BAD-REQUEST".
  EXPECT_STREQ(device.QueryStatus("lasterror").Ptr(), "0");
  EXPECT_STREQ(device.QueryStatus("LastErrorString").Ptr(), "<unknown>");
  EXPECT_STREQ(device.QueryStatus("DEVICENAME").Ptr(), "BASEIO");
  EXPECT_STREQ(device.QueryStatus("foo").Ptr(), "BASEIO::BAD-REQUEST");
}

TEST(BaseIo, DaemonFillsTheQueueAndEndsWhenKilled) {
  // Flags 0 start the reader thread, which moves data added after construction into the queue Read
  // takes from.
  MEMORYDEVICE device(0);
  device.Add("from the daemon\n");
  EXPECT_EQ(DoRead(device, 100, 3000, "\n"), "from the daemon\n");
  double start = OSTEST::NowMs();
  // KillDaemon(FALSE) must return within 1 s, and DevReads staying unchanged over the next 300 ms
  // shows the thread has stopped calling DevRead.
  device.KillDaemon(FALSE);
  EXPECT_LT(OSTEST::NowMs() - start, 1000);
  int reads = device.DevReads;
  Sleep(300);
  EXPECT_EQ(device.DevReads, reads);
}

void CollectBytes(void *userdata, const unsigned char *bytes, int length) {
  static_cast<std::string *>(userdata)->append(reinterpret_cast<const char *>(bytes), static_cast<size_t>(length));
}

TEST(BaseIo, DataCallbackReceivesEveryByteInsteadOfTheQueue) {
  MEMORYDEVICE device;
  std::string received;
  // Once a callback is set, bytes go to it instead of the queue, so NumAvail stays 0.
  device.SetDataCallback(CollectBytes, &received);
  device.Add("pushed");
  // Waits up to 100 × 20 ms = 2 s for all 6 bytes.
  for (int i = 0; i < 100 && received.size() < 6; i++)
    Sleep(20);
  // Stopped before received is read, so no thread is still appending to it.
  device.KillDaemon(FALSE);
  EXPECT_EQ(received, "pushed");
  EXPECT_EQ(device.NumAvail(), 0);
}

} // namespace

// The ring buffer: counts and storage under one lock, an event that is set while data is waiting.
#include "framework/net/ringbuffers.h"

#include <string.h>

#include <new>

#include "framework/app/orlix.h"
#include "framework/net/netlog.h"
#include "framework/os/filename.h"
#include "framework/os/osys_win32.h"

// Bytes sit in one array addressed by two counters that change only under Lock. Write waits in 100
// ms steps until the whole block fits, copies it in with wrap-around and sets DataEvent. Read
// waits on that event only when the buffer is empty, then counts up to the first delimiter and
// copies that much out. When a read empties the buffer both counters go back to zero and the event
// is reset, so the next block starts at Data[0].
#define RINGBUFFER_WAITMS 100
#define RINGBUFFER_QUIETWAITS 20

RINGBUFFER::RINGBUFFER(int size) : Data(new (std::nothrow) unsigned char[size > 0 ? size : 1]), Size(size) {
  LOGIT("RINGBUFFER::RINGBUFFER this= %p\n", static_cast<void *>(this));
  // A failed allocation or a size of 0 or less leaves Size 0, so Write refuses every block.
  if (!ORLIX_ASSERT_TEXT(Data != nullptr, "this->Data", nullptr) || !Data || size <= 0)
    Size = 0;
  LOGIT("RINGBUFFER::RINGBUFFER done initsize=%d\n", Size);
}

RINGBUFFER::~RINGBUFFER() {
  LOGIT("RINGBUFFER::~RINGBUFFER\n");
  {
    MUTEXLOCK lock(Lock);
    Data.reset();
    Size = 0;
  }
  LOGIT("RINGBUFFER::~RINGBUFFER done\n");
}

int RINGBUFFER::Avail() {
  MUTEXLOCK lock(Lock);
  return WriteCount - ReadCount;
}

void RINGBUFFER::CopyIn(const unsigned char *bytes, int n) {
  // Example: Size 8, WriteCount 6, n 5: two bytes go to Data[6..7], three to Data[0..2]. The
  // caller holds Lock and has checked the room.
  int at = WriteCount % Size;
  int first = n < Size - at ? n : Size - at;
  memcpy(Data.get() + at, bytes, static_cast<size_t>(first));
  memcpy(Data.get(), bytes + first, static_cast<size_t>(n - first));
  WriteCount += n;
}

BOOL RINGBUFFER::Write(const void *bytes, int length) {
  LOGIT(NETLOG_DETAIL, "RINGBUFFER::Write %d\n", length);
  if (!Data || Size <= 0 || length > Size)
    return FALSE;
  // Leaves the loop with Lock held, which the copy and the event need; the wait for room has no
  // limit.
  for (int waits = 0;; waits++) {
    Lock.Obtain(-1);
    if (Size - (WriteCount - ReadCount) >= length)
      break;
    LOGIT("RINGBUFFER::Write Buffer full -- waiting ...\n");
    Lock.Release();
    OSYS::Sleep(RINGBUFFER_WAITMS);
    // A development-time check: only a source tree has a main.cpp beside the program.
    if (waits >= RINGBUFFER_QUIETWAITS && FILENAME("main.cpp").Exists())
      ORLIX_ASSERT_TEXT(FALSE, "!FILENAME(\"main.cpp\").Exists()", "Ringbuffer Write waits more than 2 Sec");
  }
  if (length > 0)
    CopyIn(static_cast<const unsigned char *>(bytes), length);
  DataEvent.Set();
  int readcount = ReadCount, writecount = WriteCount;
  Lock.Release();
  LOGIT(NETLOG_DETAIL, "RINGBUFFER::~Write %d (%d, %d)\n", TRUE, readcount, writecount);
  return TRUE;
}

int RINGBUFFER::CountToDeliver(int wanted, int available, const char *delimiters) const {
  int count = wanted < available ? wanted : available;
  if (!delimiters || !*delimiters)
    return count;
  size_t ndelimiters = strlen(delimiters);
  // memchr over the delimiters' length never matches their NUL; wanted 10, 6 available and "\n" as
  // the third byte give 3.
  for (int i = 0; i < count; i++)
    if (memchr(delimiters, Data[(ReadCount + i) % Size], ndelimiters))
      return i + 1;
  return count;
}

void RINGBUFFER::CopyOut(unsigned char *destination, int n) {
  int at = ReadCount % Size;
  int first = n < Size - at ? n : Size - at;
  memcpy(destination, Data.get() + at, static_cast<size_t>(first));
  memcpy(destination + first, Data.get(), static_cast<size_t>(n - first));
  ReadCount += n;
  if (ReadCount == WriteCount) {
    ReadCount = WriteCount = 0;
    DataEvent.Reset();
  } else if (ReadCount >= Size) {
    // A stream that never drains would run the counts past their range; a whole turn less keeps
    // every byte at the same place.
    ReadCount -= Size;
    WriteCount -= Size;
  }
}

BOOL RINGBUFFER::Read(void *destination, int *length, int timeout, const char *delimiters) {
  // Read without the lock: with one reader the count can only grow before the lock is taken below.
  int available = Avail();
  LOGIT(NETLOG_DETAIL, "RINGBUFFER::Read %d (avail=%d)\n", *length, available);
  if (available <= 0 && (timeout <= 0 || !DataEvent.Wait(timeout))) {
    *length = 0;
    LOGIT(NETLOG_DETAIL, "RINGBUFFER::~Read %d\n", 0);
    return FALSE;
  }
  int count = 0;
  {
    MUTEXLOCK lock(Lock);
    // A room of 0 delivers nothing and returns FALSE even when data waits.
    if (Data && Size > 0 && *length > 0) {
      count = CountToDeliver(*length, WriteCount - ReadCount, delimiters);
      CopyOut(static_cast<unsigned char *>(destination), count);
    }
  }
  *length = count;
  LOGIT(NETLOG_DETAIL, "RINGBUFFER::~Read %d\n", count);
  return count > 0;
}

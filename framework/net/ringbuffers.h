// RINGBUFFER: the byte queue between a device's reader and the consumer of its data.
#pragma once

#include <stdint.h>

#include <memory>

#include "framework/app/orlixtypes.h"
#include "framework/os/semaphores.h"

// Safe for one writer thread and one reader thread; a reader can wait for data and stop at delimiters.
class RINGBUFFER {
public:
  explicit RINGBUFFER(int size);
  ~RINGBUFFER();
  RINGBUFFER(const RINGBUFFER &) = delete;
  RINGBUFFER &operator=(const RINGBUFFER &) = delete;

  // Waits in 100 ms steps until there is room for all length bytes. FALSE without storage or for
  // more bytes than the buffer can ever hold.
  BOOL Write(const void *bytes, int length);
  // *length in: room at destination; out: bytes delivered (0 when none). Waits up to timeout ms for
  // data (0 or less: not at all). With delimiters the read ends after the first byte that is one of
  // them (a NUL byte never is). TRUE when at least one byte was delivered.
  BOOL Read(void *destination, int *length, int timeout, const char *delimiters);
  int Avail();
  int GetSize() const { return Size; }

private:
  void CopyIn(const unsigned char *bytes, int n);
  int CountToDeliver(int wanted, int available, const char *delimiters) const;
  void CopyOut(unsigned char *destination, int n);

  MUTEXSEM Lock;
  EVENTSEM DataEvent;
  std::unique_ptr<unsigned char[]> Data;
  // Both count from the last time the buffer was empty; byte k lives at Data[k mod Size].
  int32_t WriteCount = 0;
  int32_t ReadCount = 0;
  int32_t Size;
};

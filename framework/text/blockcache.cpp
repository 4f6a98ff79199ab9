// The process-wide stack of cached 96-byte STRING buffers, guarded by one critical section.
#include "framework/text/blockcache.h"

#include <stdlib.h>
#include <windows.h>

#include "framework/app/orlix.h"

namespace {

// Created once by CreateLock through InitOnceExecuteOnce, whichever thread uses the cache first.
CRITICAL_SECTION CacheLock;
INIT_ONCE CacheLockOnce = INIT_ONCE_STATIC_INIT;
void *Cached[BLOCKCACHE_MAXCACHED];
int CachedCount;
// Once set, allocation and freeing bypass the cache and go straight to malloc and free.
volatile LONG ShutDown;

BOOL CALLBACK CreateLock(PINIT_ONCE, PVOID, PVOID *) {
  InitializeCriticalSection(&CacheLock);
  return TRUE;
}

class CACHELOCK {
public:
  CACHELOCK() {
    InitOnceExecuteOnce(&CacheLockOnce, CreateLock, nullptr, nullptr);
    EnterCriticalSection(&CacheLock);
  }
  ~CACHELOCK() { LeaveCriticalSection(&CacheLock); }
  CACHELOCK(const CACHELOCK &) = delete;
  CACHELOCK &operator=(const CACHELOCK &) = delete;
};

} // namespace

void *BlockCacheAlloc(size_t size) {
  // Only buffers of exactly BLOCKCACHE_BLOCKSIZE are cached; every other size goes to malloc.
  if (size == BLOCKCACHE_BLOCKSIZE && !ShutDown) {
    CACHELOCK lock;
    if (CachedCount > 0) {
      void *ptr = Cached[--CachedCount];
      Cached[CachedCount] = nullptr;
      if (ORLIX_CHECK_TEXT(ptr != nullptr, "ptr", nullptr))
        return ptr;
    }
  }
  return malloc(size);
}

void BlockCacheFree(void *buffer, size_t size) {
  if (!buffer)
    return;
  if (size == BLOCKCACHE_BLOCKSIZE && !ShutDown) {
    CACHELOCK lock;
    // A full cache sends the buffer to free instead.
    if (CachedCount < BLOCKCACHE_MAXCACHED) {
      Cached[CachedCount++] = buffer;
      return;
    }
  }
  free(buffer);
}

void BlockCacheShutdown() {
  // Only the first call drains the cache; ShutDown is set before draining, so no buffer can be
  // cached after it.
  if (InterlockedExchange(&ShutDown, 1))
    return;
  {
    CACHELOCK lock;
    while (CachedCount > 0) {
      free(Cached[--CachedCount]);
      Cached[CachedCount] = nullptr;
    }
  }
  BOOL pending = FALSE;
  // The section is deleted only when its one-time initialization has completed.
  if (InitOnceBeginInitialize(&CacheLockOnce, INIT_ONCE_CHECK_ONLY, &pending, nullptr))
    DeleteCriticalSection(&CacheLock);
}

int BlockCacheCount() {
  if (ShutDown)
    return 0;
  CACHELOCK lock;
  return CachedCount;
}

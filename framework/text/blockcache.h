// Recycles the 96-byte text buffers that short STRINGs live in, so most texts never touch the heap.
#pragma once

#include <stddef.h>

#define BLOCKCACHE_BLOCKSIZE 96
#define BLOCKCACHE_MAXCACHED 127

// Returns a buffer of size bytes, or NULL when memory is exhausted.
void *BlockCacheAlloc(size_t size);
// Releases a buffer obtained from BlockCacheAlloc with the same size.
void BlockCacheFree(void *buffer, size_t size);
// Empties the cache into the heap; later requests and releases go straight to the heap.
void BlockCacheShutdown();
// Number of buffers currently cached.
int BlockCacheCount();

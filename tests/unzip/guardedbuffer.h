// Test buffers that end right before a page no one may touch, so that a read or write one byte past
// their end faults at once instead of passing unseen (VirtualAlloc under Windows and Wine, mmap
// in the native builds).
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

class GUARDEDBUFFER {
public:
  explicit GUARDEDBUFFER(size_t size) : size(size) {
    size_t page = PageSize();
    size_t body = (size + page - 1) / page * page;
    total = body + page;
#ifdef _WIN32
    base = static_cast<uint8_t *>(VirtualAlloc(nullptr, total, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old = 0;
    if (base)
      VirtualProtect(base + body, page, PAGE_NOACCESS, &old);
#else
    void *mapped = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base = mapped == MAP_FAILED ? nullptr : static_cast<uint8_t *>(mapped);
    if (base)
      mprotect(base + body, page, PROT_NONE);
#endif
    data = base ? base + body - size : nullptr;
  }
  ~GUARDEDBUFFER() {
#ifdef _WIN32
    if (base)
      VirtualFree(base, 0, MEM_RELEASE);
#else
    if (base)
      munmap(base, total);
#endif
  }
  GUARDEDBUFFER(const GUARDEDBUFFER &) = delete;
  GUARDEDBUFFER &operator=(const GUARDEDBUFFER &) = delete;

  // The first byte; the byte after the last one is the guard page. NULL when the pages were refused.
  uint8_t *Data() const { return data; }
  size_t Size() const { return size; }

private:
  static size_t PageSize() {
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
  }

  size_t size;
  size_t total = 0;
  uint8_t *base = nullptr;
  uint8_t *data = nullptr;
};

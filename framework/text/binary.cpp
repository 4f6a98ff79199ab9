// The buffer core shared by BINARY, STRING and WSTRING: sizing, growth and the adaptive block size.
#include <stdlib.h>
#include <string.h>

#include "framework/app/orlix.h"
#include "framework/text/blockcache.h"
#include "framework/text/strings.h"

// The largest block size that dynamic growth may reach.
#define STRING_DYNABLOCK_CAP 0x200000
// A buffer larger than this switches a string to dynamic block sizing.
#define STRING_DYNABLOCK_UPGRADE 32768

// Starts with no buffer, so Buffer stays null until the first Make.
BINARY::BINARY() : Buffer(nullptr), StrLen(0), BufLen(0), BlockSize(STRING_DEFAULTBLOCK), Flags(0) {}

BINARY::BINARY(const BINARY &other) : BINARY() { CopyCore(other); }

BINARY::BINARY(BINARY &&other) noexcept : BINARY() { TakeCore(other); }

BINARY::~BINARY() { Free(); }

BINARY &BINARY::operator=(const BINARY &other) {
  if (this != &other)
    CopyCore(other);
  return *this;
}

BINARY &BINARY::operator=(BINARY &&other) noexcept {
  if (this != &other) {
    Free();
    TakeCore(other);
  }
  return *this;
}

// BlockSize and Flags are taken before Make, so the copy is sized and terminated like the source.
void BINARY::CopyCore(const BINARY &other) {
  BlockSize = other.BlockSize;
  Flags = other.Flags;
  if (other.Buffer == nullptr) {
    Free();
    return;
  }
  Make(other.StrLen, other.Buffer);
}

// The source keeps its BlockSize and Flags but loses its buffer, so it is left empty rather than
// freed twice.
void BINARY::TakeCore(BINARY &other) {
  Buffer = other.Buffer;
  StrLen = other.StrLen;
  BufLen = other.BufLen;
  BlockSize = other.BlockSize;
  Flags = other.Flags;
  other.Buffer = nullptr;
  other.StrLen = 0;
  other.BufLen = 0;
}

// BlockCacheFree ignores a null buffer, so Free is harmless on an empty object.
void BINARY::Free() {
  BlockCacheFree(Buffer, static_cast<size_t>(BufLen));
  Buffer = nullptr;
  StrLen = 0;
  BufLen = 0;
}

void BINARY::Terminate() {
  Buffer[StrLen] = 0;
  if (Flags & STRINGFLAG_WIDE) {
    // Example: StrLen 5 zeroes bytes 4 and 5, StrLen 6 zeroes bytes 6 and 7, giving a two-byte
    // terminator at an even offset.
    STRING_SIZE_T even = StrLen & ~1;
    Buffer[even] = 0;
    Buffer[even + 1] = 0;
  }
}

void BINARY::Reallocate(STRING_SIZE_T needed) {
  // Always strictly larger than needed. Example: BlockSize 64 and needed 100 give 128; needed 128
  // gives 192.
  STRING_SIZE_T newsize = BlockSize * (needed / BlockSize + 1);
  char *fresh = static_cast<char *>(BlockCacheAlloc(static_cast<size_t>(newsize)));
  if (!ORLIX_CHECK_TEXT(fresh != nullptr, "buffer", nullptr))
    return;
  // The whole new buffer is zeroed, so bytes beyond the copied StrLen read as terminators.
  memset(fresh, 0, static_cast<size_t>(newsize));
  if (Buffer)
    memcpy(fresh, Buffer, static_cast<size_t>(StrLen < newsize ? StrLen : newsize));
  BlockCacheFree(Buffer, static_cast<size_t>(BufLen));
  Buffer = fresh;
  BufLen = newsize;
  AdaptBlockSize(newsize);
}

// Large buffers grow geometrically: in dynamic mode the block follows half the buffer size.
void BINARY::AdaptBlockSize(STRING_SIZE_T newsize) {
  if (Flags & STRINGFLAG_DYNABLOCK) {
    // Example: BlockSize 32768 and newsize 98304 give a block of 49152, already a multiple of
    // 1024; from 2 MiB on the block stays at the cap.
    STRING_SIZE_T block = BlockSize > newsize / 2 ? BlockSize : newsize / 2;
    if (block >= STRING_DYNABLOCK_CAP)
      block = STRING_DYNABLOCK_CAP;
    else if (block >= 4096)
      block = (block + 1023) / 1024 * 1024;
    if (block != BlockSize) {
      BlockSize = block;
      LOGIT("STRING::Make STRINGFLAG_DYNABLOCK new blocksize %d\n", static_cast<int>(BlockSize));
    }
    return;
  }
  // Example: a first buffer of 40000 bytes switches to dynamic mode with a block of at least
  // 32768.
  if (newsize > STRING_DYNABLOCK_UPGRADE) {
    Flags |= STRINGFLAG_DYNABLOCK;
    if (BlockSize < STRING_DYNABLOCK_UPGRADE)
      BlockSize = STRING_DYNABLOCK_UPGRADE;
    LOGIT("STRING::Make Upgrade String to STRINGFLAG_DYNABLOCK\n");
    return;
  }
  // Example: newsize 5000 raises a smaller block to 2048; below 1024 the block is left unchanged.
  STRING_SIZE_T least = newsize >= 8192 ? 4096 : newsize >= 4096 ? 2048 : newsize >= 1024 ? 1024 : 0;
  if (BlockSize < least)
    BlockSize = least;
}

void BINARY::Make(STRING_SIZE_T length, const void *data) {
  if (BlockSize <= 0)
    BlockSize = STRING_DEFAULTBLOCK;
  // A negative length leaves the object unchanged.
  if (length < 0)
    return;
  STRING_SIZE_T extra = (Flags & STRINGFLAG_WIDE) ? 2 : 1;
  STRING_SIZE_T needed = length + extra;
  // Data inside our own buffer would be released or zeroed before it is copied.
  char *owncopy = nullptr;
  const char *bytes = static_cast<const char *>(data);
  if (bytes && Buffer && bytes >= Buffer && bytes < Buffer + BufLen) {
    owncopy = static_cast<char *>(malloc(static_cast<size_t>(length) + 1));
    if (!owncopy)
      return;
    memcpy(owncopy, bytes, static_cast<size_t>(length));
    bytes = owncopy;
  }
  if (BufLen < needed)
    Reallocate(needed);
  // Covers a failed allocation in Reallocate, which left the old buffer in place.
  if (Buffer == nullptr || BufLen < needed) {
    ORLIX_ASSERT_TEXT(FALSE, "this->BufLen>=(len+extra)", nullptr);
    free(owncopy);
    return;
  }
  // With null data only the size changes: the old bytes kept by Reallocate become the first length
  // bytes.
  if (bytes) {
    // Clears the old content so that no stale bytes remain beyond a shorter new length.
    memset(Buffer, 0, static_cast<size_t>(StrLen));
    memcpy(Buffer, bytes, static_cast<size_t>(length));
    memset(Buffer + length, 0, static_cast<size_t>(extra));
  }
  free(owncopy);
  StrLen = length;
  Terminate();
}

BINARY &BINARY::AppendBytes(const void *data, STRING_SIZE_T n) {
  if (n <= 0 || data == nullptr)
    return *this;
  STRING_SIZE_T oldlength = StrLen;
  const char *bytes = static_cast<const char *>(data);
  // Appending from our own buffer goes through a copy, because Make may reallocate and free the
  // source.
  if (Buffer && bytes >= Buffer && bytes < Buffer + BufLen) {
    BINARY copy;
    copy.Make(n, bytes);
    return AppendBytes(copy.Buffer, n);
  }
  // Fast path: with at least 8 spare bytes only StrLen moves; the terminator follows at the end.
  if (Buffer && StrLen + n < BufLen - 8)
    StrLen += n;
  else
    Make(StrLen + n, nullptr);
  // Make did not grow the buffer, so StrLen is unchanged and nothing is written.
  if (StrLen != oldlength + n)
    return *this;
  if (n == 1)
    Buffer[oldlength] = *bytes;
  else
    memcpy(Buffer + oldlength, bytes, static_cast<size_t>(n));
  Buffer[StrLen] = 0;
  return *this;
}

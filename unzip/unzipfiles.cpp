// Win32 file access of the unzip engine.
#include "unzip/unzipfiles.h"

#include <string.h>

#include "unzip/crc32.h"

// FILE_SHARE_READ lets other readers keep the archive open while it is read; the sequential-scan
// hint suits the mostly forward reads.
BOOL UNZIPARCHIVEFILE::Open(const std::string &path) {
  File.Reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                         nullptr));
  LARGE_INTEGER size;
  if (!File.IsValid() || !GetFileSizeEx(File.Get(), &size))
    return FALSE;
  FileSize = static_cast<uint64_t>(size.QuadPart);
  // The read buffer is emptied so nothing from a previously opened file is ever served from it.
  BufferLength = 0;
  return TRUE;
}

bool UNZIPARCHIVEFILE::ReadDirect(uint64_t offset, void *buffer, size_t size) {
  // The OVERLAPPED offsets make each read start at offset whatever the handle's current position;
  // a short read counts as failure.
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  return ReadFile(File.Get(), buffer, static_cast<DWORD>(size), &got, &at) && got == size;
}

// Headers and names are small reads close to each other: they come from the buffer. The
// members' data is read straight into the decoder's own buffer.
bool UNZIPARCHIVEFILE::ReadAt(uint64_t offset, void *buffer, size_t size) {
  if (offset > FileSize || size > FileSize - offset)
    return false;
  // Reads of 1024 bytes or more bypass the buffer; a 4096-byte data block, for example, goes
  // straight into the caller's memory.
  if (size >= UNZIPFILES_INPUTBUFFER / 2)
    return ReadDirect(offset, buffer, size);
  // On a miss the buffer is refilled starting exactly at offset, up to 2048 bytes or to the end of
  // the file; the bounds check above guarantees the request fits inside that window.
  if (offset < BufferStart || offset + size > BufferStart + BufferLength) {
    uint64_t left = FileSize - offset;
    BufferLength = left < UNZIPFILES_INPUTBUFFER ? static_cast<size_t>(left) : UNZIPFILES_INPUTBUFFER;
    BufferStart = offset;
    if (!ReadDirect(offset, Buffer, BufferLength)) {
      // A failed refill leaves the buffer empty so stale bytes are never served.
      BufferLength = 0;
      return false;
    }
  }
  memcpy(buffer, Buffer + (offset - BufferStart), size);
  return true;
}

bool UNZIPOUTPUT::Write(const uint8_t *data, size_t size) {
  while (size > 0) {
    // The buffer is flushed only when it is full and more data is waiting, so the last bytes stay
    // buffered until Flush is called; 70000 bytes, for example, fill 65537, flush them, then leave
    // 4463 in the buffer.
    if (Used == UNZIPFILES_OUTPUTBUFFER && !Flush())
      return false;
    size_t n = UNZIPFILES_OUTPUTBUFFER - Used;
    if (n > size)
      n = size;
    memcpy(Buffer + Used, data, n);
    Used += n;
    data += n;
    size -= n;
  }
  return true;
}

bool UNZIPOUTPUT::Flush() {
  // The CRC and the total count every byte even without a file, which is how testing gets its
  // result.
  Crc32 = Crc32Update(Crc32, Buffer, Used);
  Total += Used;
  DWORD written = 0;
  bool ok = File == INVALID_HANDLE_VALUE ||
            (WriteFile(File, Buffer, static_cast<DWORD>(Used), &written, nullptr) && written == Used);
  // Used is reset even after a failed write, so the refused bytes are dropped but still counted in
  // the CRC and total.
  Used = 0;
  return ok;
}

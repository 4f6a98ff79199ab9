// The engine's own owners of Win32 file handles: the archive read at any offset through a small
// buffer, and the output file written through the 64 KB buffer with the running CRC-32.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

#include "framework/os/owned.h"
#include "unzip/decoder.h"
#include "unzip/zipdirectory.h"

#define UNZIPFILES_INPUTBUFFER 2048
#define UNZIPFILES_OUTPUTBUFFER 65537

// The archive, opened for reading with others allowed to read it too.
class UNZIPARCHIVEFILE : public ZIPINPUT {
public:
  // buffer holds UNZIPFILES_INPUTBUFFER bytes and stays the caller's.
  explicit UNZIPARCHIVEFILE(uint8_t *buffer) : Buffer(buffer) {}
  // FALSE when the file cannot be opened; the last error tells why.
  BOOL Open(const std::string &path);
  uint64_t Size() override { return FileSize; }
  bool ReadAt(uint64_t offset, void *buffer, size_t size) override;

private:
  bool ReadDirect(uint64_t offset, void *buffer, size_t size);

  OWNEDHANDLE File;
  uint64_t FileSize = 0;
  uint8_t *Buffer;
  uint64_t BufferStart = 0;
  size_t BufferLength = 0;
};

// Where a member's output goes: collected in the output buffer, added to the CRC and written
// out each time the buffer is full and at the end. Without a file handle only the CRC is kept
// (testing).
class UNZIPOUTPUT : public DECODER_SINK {
public:
  // buffer holds UNZIPFILES_OUTPUTBUFFER bytes and stays the caller's.
  UNZIPOUTPUT(uint8_t *buffer, HANDLE file) : Buffer(buffer), File(file) {}
  bool Write(const uint8_t *data, size_t size) override;
  // Writes what is left in the buffer; false when the file refused it.
  bool Flush();
  uint32_t Crc() const { return Crc32; }
  uint64_t Written() const { return Total; }

private:
  uint8_t *Buffer;
  HANDLE File;
  size_t Used = 0;
  uint32_t Crc32 = 0;
  uint64_t Total = 0;
};

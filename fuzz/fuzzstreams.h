// Memory source and checking sink shared by the decoder fuzz targets.
#pragma once

#include "unzip/decoder.h"

#include <stdlib.h>
#include <string.h>

// Hands out the input in pieces whose size follows the input's own bytes, so refills land
// everywhere.
class FUZZSOURCE : public DECODER_SOURCE {
public:
  FUZZSOURCE(const uint8_t *data, size_t size) : data(data), size(size) {}
  bool Read(uint8_t *buffer, size_t wanted, size_t *got) override {
    size_t piece = at < size && data[at] & 1 ? 1 + data[at] % 64 : wanted;
    *got = wanted < piece ? wanted : piece;
    if (*got > size - at)
      *got = size - at;
    memcpy(buffer, data + at, *got);
    at += *got;
    return true;
  }

private:
  const uint8_t *data;
  size_t size;
  size_t at = 0;
};

// Checks the promises of the interface: chunks of at most 64 KB, never past the declared size.
class FUZZSINK : public DECODER_SINK {
public:
  explicit FUZZSINK(uint64_t declared) : declared(declared) {}
  bool Write(const uint8_t *data, size_t n) override {
    if (n > 65536 || total + n > declared)
      abort();
    for (size_t i = 0; i < n; i += 4096)
      sum += data[i];
    total += n;
    return true;
  }

private:
  uint64_t declared;
  uint64_t total = 0;
  unsigned sum = 0;
};

// Runs a decoder over the input with a declared size that bounds the work.
template <typename CALL> void FuzzDecode(const uint8_t *data, size_t size, uint64_t declared, CALL decode) {
  FUZZSOURCE source(data, size);
  FUZZSINK sink(declared);
  DECODE_RESULT result = decode(DECODE_STREAMS{&source, size, &sink, declared});
  if (result > DECODE_NO_MEMORY)
    abort();
}

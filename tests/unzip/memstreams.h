// Test-only sources and sinks over memory, with the faults the decoders must handle.
#pragma once

#include "unzip/decoder.h"

#include <string.h>

#include <algorithm>
#include <vector>

// Hands out the data in pieces of at most piece bytes; fails the read after failAfter bytes.
class MEMSOURCE : public DECODER_SOURCE {
public:
  explicit MEMSOURCE(const std::vector<uint8_t> &data, size_t piece = SIZE_MAX, size_t failAfter = SIZE_MAX)
      : MEMSOURCE(data.data(), data.size(), piece, failAfter) {}
  MEMSOURCE(const uint8_t *data, size_t size, size_t piece = SIZE_MAX, size_t failAfter = SIZE_MAX)
      : data(data), size(size), piece(piece), failAfter(failAfter) {}
  bool Read(uint8_t *buffer, size_t wanted, size_t *got) override {
    if (at >= failAfter)
      return false;
    *got = std::min({wanted, piece, size - at});
    memcpy(buffer, data + at, *got);
    at += *got;
    asked += wanted;
    return true;
  }
  size_t asked = 0; // bytes requested in all

private:
  const uint8_t *data;
  size_t size;
  size_t piece;
  size_t failAfter;
  size_t at = 0;
};

// Collects the output, into the given buffer when there is one (which the writes must fit); refuses
// the write that would take it past failAt bytes.
class MEMSINK : public DECODER_SINK {
public:
  explicit MEMSINK(size_t failAt = SIZE_MAX, uint8_t *buffer = nullptr) : failAt(failAt), buffer(buffer) {}
  bool Write(const uint8_t *data, size_t size) override {
    if (out.size() + size > failAt)
      return false;
    largestWrite = std::max(largestWrite, size);
    if (buffer)
      memcpy(buffer + out.size(), data, size);
    out.insert(out.end(), data, data + size);
    return true;
  }
  std::vector<uint8_t> out;
  size_t largestWrite = 0;

private:
  size_t failAt;
  uint8_t *buffer;
};

// Test-only helpers: a least-significant-bit-first bit writer for hand-built streams, and
// one call that runs a decoder over a byte vector.
#pragma once

#include "guardedbuffer.h"
#include "memstreams.h"

#include <stdint.h>

#include <functional>
#include <vector>

// Builds a compressed stream field by field, each field's least significant bit first.
class BITWRITER {
public:
  BITWRITER &Bits(uint32_t value, unsigned count) {
    for (unsigned i = 0; i < count; i++)
      Bit(value >> i & 1);
    return *this;
  }
  // A prefix code goes out most significant bit first.
  BITWRITER &Code(uint32_t code, unsigned length) {
    for (unsigned i = length; i-- > 0;)
      Bit(code >> i & 1);
    return *this;
  }
  BITWRITER &Byte(uint8_t byte) { return Bits(byte, 8); }
  // Zero bits up to the next byte boundary.
  BITWRITER &Align() { return Bits(0, (8 - used % 8) % 8); }
  // The bytes written so far, the last one padded with zero bits.
  std::vector<uint8_t> Bytes() const { return bytes; }

private:
  void Bit(unsigned bit) {
    if (used % 8 == 0)
      bytes.push_back(0);
    bytes.back() |= (uint8_t)(bit << (used % 8));
    used++;
  }
  std::vector<uint8_t> bytes;
  size_t used = 0;
};

typedef std::function<DECODE_RESULT(const DECODE_STREAMS &)> DECODER_CALL;

struct DECODED {
  DECODE_RESULT result;
  std::vector<uint8_t> out;
  size_t largestWrite;
};

// Runs decode over input with the given declared output size; the source hands out at most
// piece bytes per read, the sink refuses the write that passes sinkFailAt bytes. The input and
// the output each end right before a guard page: a decoder that reads past the compressed data
// or writes past its declared size faults at once.
inline DECODED RunDecoder(const DECODER_CALL &decode, const std::vector<uint8_t> &input, uint64_t declared,
                          size_t piece = SIZE_MAX, size_t sinkFailAt = SIZE_MAX) {
  GUARDEDBUFFER in(input.size());
  if (!input.empty())
    memcpy(in.Data(), input.data(), input.size());
  GUARDEDBUFFER out(static_cast<size_t>(declared));
  MEMSOURCE source(in.Data(), input.size(), piece);
  MEMSINK sink(sinkFailAt, out.Data());
  DECODE_RESULT result = decode({&source, input.size(), &sink, declared});
  return {result, sink.out, sink.largestWrite};
}

inline std::vector<uint8_t> Bytes(const char *text) { return std::vector<uint8_t>(text, text + strlen(text)); }

// Words in lines, the same as gen_fixtures.py makes; compresses like text.
inline std::vector<uint8_t> TestText(size_t size, uint32_t seed) {
  static const char *const words[16] = {"deflate", "window", "literal", "length", "distance", "block",
                                        "huffman", "code",   "stored",  "fixed",  "dynamic",  "table",
                                        "bits",    "byte",   "match",   "tree"};
  std::vector<uint8_t> text;
  for (unsigned n = 1; text.size() < size; n++) {
    seed = seed * 1103515245u + 12345u;
    const char *word = words[seed >> 16 & 15];
    text.insert(text.end(), word, word + strlen(word));
    text.push_back(n % 12 == 0 ? '\n' : ' ');
  }
  text.resize(size);
  return text;
}

// Bytes that do not compress.
inline std::vector<uint8_t> Noise(size_t size, uint32_t seed) {
  std::vector<uint8_t> data(size);
  for (uint8_t &b : data) {
    seed = seed * 1103515245u + 12345u;
    b = (uint8_t)(seed >> 16);
  }
  return data;
}

// A literal (length 0, value in distance) or a match, for the test encoders.
struct DEFLATE_TOKEN {
  unsigned length;
  unsigned distance;
};

inline DEFLATE_TOKEN Literal(uint8_t byte) { return {0, byte}; }

inline DEFLATE_TOKEN Match(unsigned length, unsigned distance) { return {length, distance}; }

// Greedy LZ77 parse: at each position the longest match (up to maxLength) with the last
// earlier position of the same three bytes within maxDistance.
inline std::vector<DEFLATE_TOKEN> GreedyParse(const std::vector<uint8_t> &data, size_t minLength, size_t maxLength,
                                              size_t maxDistance) {
  std::vector<DEFLATE_TOKEN> tokens;
  std::vector<long> last(1 << 16, -1);
  auto hash = [&](size_t i) { return (data[i] * 251u + data[i + 1] * 13u + data[i + 2]) & 0xFFFF; };
  for (size_t i = 0; i < data.size();) {
    size_t length = 0, distance = 0;
    if (i + 3 <= data.size()) {
      long candidate = last[hash(i)];
      if (candidate >= 0 && i - candidate <= maxDistance) {
        while (length < maxLength && i + length < data.size() && data[candidate + length] == data[i + length])
          length++;
        distance = i - candidate;
      }
    }
    size_t step = length >= minLength ? length : 1;
    tokens.push_back(length >= minLength ? Match((unsigned)length, (unsigned)distance) : Literal(data[i]));
    for (size_t k = i; k < i + step && k + 3 <= data.size(); k++)
      last[hash(k)] = (long)k;
    i += step;
  }
  return tokens;
}

// What decoding tokens must give; before the first byte the window holds zeros.
inline std::vector<uint8_t> Expand(const std::vector<DEFLATE_TOKEN> &tokens) {
  const size_t history = 65536;
  std::vector<uint8_t> out(history, 0);
  for (const DEFLATE_TOKEN &t : tokens) {
    if (t.length == 0)
      out.push_back((uint8_t)t.distance);
    for (unsigned i = 0; i < t.length; i++)
      out.push_back(out[out.size() - t.distance]);
  }
  return std::vector<uint8_t>(out.begin() + history, out.end());
}

// Test-only deflate encoder: stored blocks, and fixed-code blocks from a list of literals
// and matches chosen by the test, so each field of a stream is under the test's control.
#pragma once

#include "testdecode.h"

#include <vector>

class DEFLATEWRITER {
public:
  // Stored blocks of at most 65535 bytes; an empty input still gives one block.
  DEFLATEWRITER &Stored(const std::vector<uint8_t> &data, bool last) {
    size_t at = 0;
    do {
      size_t n = std::min<size_t>(65535, data.size() - at);
      bool final = last && at + n == data.size();
      w.Bits(final, 1).Bits(0, 2).Align();                     // BFINAL, BTYPE 00, to a byte boundary
      w.Bits((uint32_t)n, 16).Bits((uint32_t)~n & 0xFFFF, 16); // LEN, NLEN
      for (size_t i = 0; i < n; i++)
        w.Byte(data[at + i]);
      at += n;
    } while (at < data.size());
    return *this;
  }
  DEFLATEWRITER &Fixed(const std::vector<DEFLATE_TOKEN> &tokens, bool last) {
    w.Bits(last, 1).Bits(1, 2); // BFINAL, BTYPE 01
    for (const DEFLATE_TOKEN &t : tokens) {
      if (t.length == 0) {
        Symbol(t.distance);
        continue;
      }
      Coded(t.length, LENGTHBASE, LENGTHEXTRA, 29, 257);
      Coded(t.distance, DISTBASE, DISTEXTRA, 30, -1);
    }
    Symbol(256);
    return *this;
  }
  // Raw fields, for streams that break the format.
  BITWRITER &Writer() { return w; }
  // A fixed-code literal/length symbol.
  DEFLATEWRITER &Symbol(unsigned s) {
    if (s < 144)
      w.Code(0x30 + s, 8);
    else if (s < 256)
      w.Code(0x190 + s - 144, 9);
    else if (s < 280)
      w.Code(s - 256, 7);
    else
      w.Code(0xC0 + s - 280, 8);
    return *this;
  }
  std::vector<uint8_t> Bytes() const { return w.Bytes(); }

private:
  // A length (symbol 257 + index) or distance (5-bit symbol when symbolBase < 0) with its extra bits.
  void Coded(unsigned value, const unsigned *base, const unsigned *extra, int count, int symbolBase) {
    int i = count - 1;
    while (base[i] > value)
      i--;
    if (symbolBase < 0)
      w.Code(i, 5);
    else
      Symbol(symbolBase + i);
    w.Bits(value - base[i], extra[i]);
  }
  static constexpr unsigned LENGTHBASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr unsigned LENGTHEXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static constexpr unsigned DISTBASE[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                            33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  static constexpr unsigned DISTEXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
  BITWRITER w;
};

// Greedy parse for deflate's limits.
inline std::vector<DEFLATE_TOKEN> GreedyTokens(const std::vector<uint8_t> &data) {
  return GreedyParse(data, 3, 258, 32768);
}

// Table-driven decoding of prefix codes given by code lengths, shared by inflate and explode.
#pragma once

#include <stdint.h>

// A table entry packs what the decoder needs after one lookup:
//   bits 0-5   bits to drop: the code's and its extra bits (in a subtable: those past the
//              main table), so that one shift consumes both
//   bit 7      HUFF_EXTRA: see HUFF_CODE's spreadExtra
//   bits 8-11  the code's own bits (in a subtable: those past the main table), so that the
//              extra bits are the ones between them and the bits to drop; in an entry handed to
//              HuffBuild: the count of extra bits; in a subtable link: the subtable's index bits
//   bits 12-15 flags below
//   bits 16-31 value: symbol, literal byte, base length or distance, or subtable start
#define HUFF_LENGTHMASK 0x3Fu
#define HUFF_EXTRA 0x80u
#define HUFF_EXTRASHIFT 8
#define HUFF_LITERAL 0x1000u
#define HUFF_SUBTABLE 0x2000u
#define HUFF_END 0x4000u
#define HUFF_INVALID 0x8000u
#define HUFF_VALUESHIFT 16
#define HUFF_MAXBITS 16
#define HUFF_MAXSYMBOLS 288

inline uint32_t HuffEntry(unsigned value, unsigned extraBits, uint32_t flags) {
  return (uint32_t)value << HUFF_VALUESHIFT | extraBits << HUFF_EXTRASHIFT | flags;
}

// Entries a table needs: the main table plus the subtables for codes longer than mainBits.
// A subtable with s index bits serves a complete subtree of depth s, which holds at least
// s + 1 codes, so the subtables together never need more than max(2^s / (s + 1)) entries
// per symbol.
constexpr unsigned HuffTableSize(unsigned symbols, unsigned mainBits, unsigned maxBits) {
  unsigned worst = 0;
  for (unsigned s = 1; s + mainBits <= maxBits; s++) {
    unsigned need = ((symbols << s) + s) / (s + 1);
    worst = need > worst ? need : worst;
  }
  return (1u << mainBits) + worst;
}

enum HUFF_BUILD {
  HUFF_COMPLETE, // the codes fill the code space exactly
  HUFF_SINGLE,   // one code of one bit; the other bit pattern is invalid
  HUFF_EMPTY,    // no codes at all; every lookup is invalid
  HUFF_BAD       // oversubscribed or incomplete: cannot be decoded
};

// The code of one prefix code table: lengths[s] (0..16, 0 = unused) for each of symbols
// symbols, and the entry to decode each symbol to (its value and flags; null means the
// symbol number itself as value). Codes are canonical (RFC 1951 3.2.2); inverted codes have
// every bit flipped, which is how imploded data assigns them. With spreadExtra, a main-table
// code whose extra bits fit in the main table with it gets one entry per value of its extra
// bits, holding the value with them added, so that the decoder needs no arithmetic; one whose
// extra bits do not fit is marked HUFF_EXTRA.
struct HUFF_CODE {
  const uint8_t *lengths;
  unsigned symbols;
  const uint32_t *entries;
  bool inverted;
  bool spreadExtra = false;
};

// Fills table (capacity entries) for looking up mainBits bits at a time. The table content
// is undefined when HUFF_BAD is returned.
HUFF_BUILD HuffBuild(uint32_t *table, unsigned capacity, unsigned mainBits, const HUFF_CODE &code);

// Drops the bits of an entry (code and extra bits).
inline void HuffDrop(uint32_t entry, uint64_t &bits, unsigned &count) {
  unsigned length = entry & HUFF_LENGTHMASK;
  bits >>= length;
  count -= length;
}

// Follows the subtable link of a main-table entry looked up from the low bits of bits, which
// needs at least as many valid bits as the longest code. Drops nothing else; an invalid bit
// pattern gives an entry with HUFF_INVALID.
inline uint32_t HuffResolve(const uint32_t *table, unsigned mainBits, uint32_t entry, uint64_t &bits, unsigned &count) {
  if (entry & HUFF_SUBTABLE) {
    bits >>= mainBits;
    count -= mainBits;
    unsigned subBits = entry >> HUFF_EXTRASHIFT & 0xF;
    entry = table[(entry >> HUFF_VALUESHIFT) + (bits & ((1u << subBits) - 1))];
  }
  return entry;
}

// Consumes a resolved entry's bits and returns its value plus its extra bits, which follow
// the code.
inline unsigned HuffConsume(uint32_t entry, uint64_t &bits, unsigned &count) {
  uint64_t saved = bits;
  unsigned total = entry & HUFF_LENGTHMASK;
  bits >>= total;
  count -= total;
  return (entry >> HUFF_VALUESHIFT) + (unsigned)((saved & ~(~0ULL << total)) >> (entry >> HUFF_EXTRASHIFT & 0xF));
}

// Decodes one symbol from the low bits of bits and drops its bits, extra bits included (for
// codes without extra bits).
inline uint32_t HuffDecode(const uint32_t *table, unsigned mainBits, uint64_t &bits, unsigned &count) {
  uint32_t entry = HuffResolve(table, mainBits, table[bits & ((1u << mainBits) - 1)], bits, count);
  HuffDrop(entry, bits, count);
  return entry;
}

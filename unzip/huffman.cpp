// Builds lookup tables for canonical prefix codes.
#include "unzip/huffman.h"

#include <string.h>

static unsigned Reverse(unsigned code, unsigned length) {
  code = (code & 0x5555) << 1 | (code >> 1 & 0x5555);
  code = (code & 0x3333) << 2 | (code >> 2 & 0x3333);
  code = (code & 0x0F0F) << 4 | (code >> 4 & 0x0F0F);
  code = (code & 0x00FF) << 8 | (code >> 8 & 0x00FF);
  return code >> (16 - length);
}

// Index bits of the subtable that starts with the next code of the given length. Canonical
// codes sharing a main-table prefix follow each other, shortest first, and fill the prefix's
// subtree completely, so the subtable ends where the remaining codes fill the subtree.
static unsigned SubtableBits(const unsigned *remaining, unsigned length, unsigned mainBits) {
  unsigned bits = length - mainBits;
  int room = 1 << bits;
  for (unsigned l = length; l < HUFF_MAXBITS; l++, bits++) {
    room -= remaining[l];
    if (room <= 0)
      break;
    room <<= 1;
  }
  return bits;
}

// The table entry of a code of the given length (past the main table) from the entry it decodes to.
static uint32_t Built(uint32_t entry, unsigned length) {
  unsigned extra = entry >> HUFF_EXTRASHIFT & 0xF;
  return (entry & ~(0xFu << HUFF_EXTRASHIFT)) | length << HUFF_EXTRASHIFT | (length + extra);
}

// Format notes: codes are read starting with their most significant bit, while the table is
// indexed by the next bits of the stream, first bit lowest; so entries sit at the reversed
// code, repeated for every value of the bits past the code.
static void Place(uint32_t *table, unsigned index, unsigned length, unsigned indexBits, uint32_t entry) {
  entry = Built(entry, length);
  for (unsigned i = index; i < 1u << indexBits; i += 1u << length)
    table[i] = entry;
}

// Stores a main-table code once per value of its extra bits (which follow the code), each entry
// with that value added and the extra bits counted as code bits, so they add nothing more.
static void Spread(uint32_t *table, unsigned index, unsigned length, unsigned mainBits, uint32_t entry) {
  unsigned extra = entry >> HUFF_EXTRASHIFT & 0xF;
  unsigned total = length + extra;
  uint32_t kept = entry & ~(0xFFFFu << HUFF_VALUESHIFT | 0xFu << HUFF_EXTRASHIFT);
  for (unsigned k = 0; k < 1u << (mainBits - length); k++) {
    unsigned value = (entry >> HUFF_VALUESHIFT) + (k & ((1u << extra) - 1));
    table[index + (k << length)] = HuffEntry(value, total, kept) | total;
  }
}

static HUFF_BUILD Check(const unsigned *count, unsigned used) {
  // Format notes: a length-l code takes 2^-l of the code space; more than all of it cannot
  // be decoded, less leaves bit patterns that mean nothing. The one incomplete code allowed
  // is a single code of one bit (RFC 1951 3.2.7), and a code with no symbols at all.
  int left = 1;
  for (unsigned l = 1; l <= HUFF_MAXBITS; l++) {
    left = 2 * left - (int)count[l];
    if (left < 0)
      return HUFF_BAD;
  }
  if (used == 0)
    return HUFF_EMPTY;
  if (left == 0)
    return HUFF_COMPLETE;
  return used == 1 && count[1] == 1 ? HUFF_SINGLE : HUFF_BAD;
}

// Counts the codes of each length, and sorts the symbols by code length and then by symbol,
// those without a code first. The symbols are taken from two halves at once, each with its own
// counters: a run of equal lengths then makes two short chains of counter updates, not one long.
static void SortByLength(const HUFF_CODE &code, unsigned *count, uint16_t *sorted) {
  unsigned half = (code.symbols + 1) / 2;
  unsigned low[HUFF_MAXBITS + 1] = {0}, high[HUFF_MAXBITS + 1] = {0};
  for (unsigned s = 0; s < half; s++) {
    low[code.lengths[s]]++;
    high[s + half < code.symbols ? code.lengths[s + half] : 0] += s + half < code.symbols;
  }
  unsigned lowAt[HUFF_MAXBITS + 1], highAt[HUFF_MAXBITS + 1];
  for (unsigned l = 0, at = 0; l <= HUFF_MAXBITS; l++) {
    count[l] = low[l] + high[l];
    lowAt[l] = at;
    highAt[l] = at + low[l];
    at += count[l];
  }
  for (unsigned s = 0; s < half; s++) {
    sorted[lowAt[code.lengths[s]]++] = (uint16_t)s;
    if (s + half < code.symbols)
      sorted[highAt[code.lengths[s + half]]++] = (uint16_t)(s + half);
  }
}

HUFF_BUILD HuffBuild(uint32_t *table, unsigned capacity, unsigned mainBits, const HUFF_CODE &code) {
  if (code.symbols > HUFF_MAXSYMBOLS)
    return HUFF_BAD;
  uint8_t longest = 0;
  for (unsigned s = 0; s < code.symbols; s++)
    longest = code.lengths[s] > longest ? code.lengths[s] : longest;
  if (longest > HUFF_MAXBITS)
    return HUFF_BAD;
  unsigned count[HUFF_MAXBITS + 1];
  uint16_t sorted[HUFF_MAXSYMBOLS];
  SortByLength(code, count, sorted);
  HUFF_BUILD kind = Check(count, code.symbols - count[0]);
  if (kind == HUFF_BAD)
    return kind;
  // The main table grows by doubling as the lengths go up: a code placed once when the table
  // has 2^length entries is repeated for every value of the bits past it by the copies.
  // What no code fills stays invalid.
  table[0] = table[1] = HUFF_INVALID;
  unsigned filled = 2;

  unsigned remaining[HUFF_MAXBITS + 1];
  for (unsigned l = 0; l <= HUFF_MAXBITS; l++)
    remaining[l] = count[l];
  unsigned next = count[0], canonical = 0, prefix = ~0u, subStart = 0, subBits = 0;
  unsigned freeSlot = 1u << mainBits;
  // Main-table codes to spread once the main table has its full size (see HUFF_CODE).
  uint16_t spread[HUFF_MAXSYMBOLS];
  uint16_t spreadIndex[HUFF_MAXSYMBOLS];
  unsigned spreads = 0;
  for (unsigned length = 1; length <= HUFF_MAXBITS; length++, canonical <<= 1) {
    if (length > 1 && length <= mainBits) {
      memcpy(table + filled, table, filled * sizeof *table);
      filled *= 2;
    }
    for (; remaining[length] > 0; remaining[length]--, canonical++) {
      unsigned symbol = sorted[next++];
      uint32_t entry = code.entries ? code.entries[symbol] : HuffEntry(symbol, 0, 0);
      unsigned bits = code.inverted ? ~canonical & ((1u << length) - 1) : canonical;
      unsigned index = Reverse(bits, length);
      if (length <= mainBits) {
        table[index] = Built(entry, length);
        unsigned extra = entry >> HUFF_EXTRASHIFT & 0xF;
        if (code.spreadExtra && extra > 0 && length + extra <= mainBits) {
          spread[spreads] = (uint16_t)symbol;
          spreadIndex[spreads++] = (uint16_t)index;
        } else if (code.spreadExtra && extra > 0) {
          table[index] |= HUFF_EXTRA;
        }
        continue;
      }
      if (canonical >> (length - mainBits) != prefix) {
        prefix = canonical >> (length - mainBits);
        subBits = SubtableBits(remaining, length, mainBits);
        subStart = freeSlot;
        freeSlot += 1u << subBits;
        if (freeSlot > capacity)
          return HUFF_BAD;
        table[index & ((1u << mainBits) - 1)] = HuffEntry(subStart, subBits, HUFF_SUBTABLE) | mainBits;
      }
      Place(table + subStart, index >> mainBits, length - mainBits, subBits, entry);
    }
  }
  for (unsigned i = 0; i < spreads; i++)
    Spread(table, spreadIndex[i], code.lengths[spread[i]], mainBits, code.entries[spread[i]]);
  return kind;
}

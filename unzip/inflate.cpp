// Decoder for deflated data (RFC 1951): a table-driven fast loop for the bulk of the data and
// a careful path, one symbol at a time, near the ends of the input and output buffers.
#include "unzip/inflate.h"

#include "unzip/bitinput.h"
#include "unzip/huffman.h"
#include "unzip/outwindow.h"

#include <array>
#include <memory>
#include <new>

#define INFLATE_LITBITS 11
#define INFLATE_DISTBITS 8
#define INFLATE_PRECODEBITS 7
#define INFLATE_LITSYMBOLS 288
#define INFLATE_DISTSYMBOLS 32
#define INFLATE_PRECODESYMBOLS 19
#define INFLATE_MAXCODEBITS 15
#define INFLATE_MAXMATCH 258
// The fast loop needs this many buffered input bytes. A round starts with at least 56 bits and
// refills at most three times, each loading 8 bytes: before a length that its entry does not
// hold whole (after at most three literals, 33 bits: advancing at most 5 bytes), before the
// distance (after at most 20 more bits: 3, or after four entries, 44 bits: 6) and after the
// distance, so it reads at most 5 + 3 + 8 bytes.
#define INFLATE_FASTIN 16
// The most the fast loop writes in a round: three literals and a match.
#define INFLATE_FASTOUT (INFLATE_MAXMATCH + 3)

// Format notes: literal/length symbols 257..285 stand for lengths 3..258 and distance
// symbols 0..29 for distances 1..32768, each a base plus the given number of extra bits.
// Symbols 286, 287, 30 and 31 take part in the fixed code but must not occur.
static const uint16_t INFLATE_LENGTHBASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
static const uint8_t INFLATE_LENGTHEXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
static const uint16_t INFLATE_DISTBASE[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                              33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                              1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
static const uint8_t INFLATE_DISTEXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                              6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// Format notes: the code length code's lengths are stored in this order of symbols.
static const uint8_t INFLATE_PRECODEORDER[INFLATE_PRECODESYMBOLS] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                     11, 4,  12, 3, 13, 2, 14, 1, 15};

static std::array<uint32_t, INFLATE_LITSYMBOLS> LiteralEntries() {
  std::array<uint32_t, INFLATE_LITSYMBOLS> entries;
  for (unsigned s = 0; s < INFLATE_LITSYMBOLS; s++) {
    if (s < 256)
      entries[s] = HuffEntry(s, 0, HUFF_LITERAL);
    else if (s == 256)
      entries[s] = HuffEntry(0, 0, HUFF_END);
    else if (s < 286)
      entries[s] = HuffEntry(INFLATE_LENGTHBASE[s - 257], INFLATE_LENGTHEXTRA[s - 257], 0);
    else
      entries[s] = HUFF_INVALID;
  }
  return entries;
}

static std::array<uint32_t, INFLATE_DISTSYMBOLS> DistanceEntries() {
  std::array<uint32_t, INFLATE_DISTSYMBOLS> entries;
  for (unsigned s = 0; s < INFLATE_DISTSYMBOLS; s++)
    entries[s] = s < 30 ? HuffEntry(INFLATE_DISTBASE[s], INFLATE_DISTEXTRA[s], 0) : HUFF_INVALID;
  return entries;
}

static const std::array<uint32_t, INFLATE_LITSYMBOLS> INFLATE_LITENTRIES = LiteralEntries();
static const std::array<uint32_t, INFLATE_DISTSYMBOLS> INFLATE_DISTENTRIES = DistanceEntries();

class INFLATER {
public:
  DECODE_RESULT Run(const DECODE_STREAMS &streams);

private:
  DECODE_RESULT Blocks();
  DECODE_RESULT Stored();
  DECODE_RESULT Fixed();
  DECODE_RESULT Dynamic();
  DECODE_RESULT Tables(const uint8_t *litLengths, unsigned literals, const uint8_t *distLengths, unsigned distances);
  DECODE_RESULT Codes();
  DECODE_RESULT FastRun(bool *blockEnd);
  DECODE_RESULT CarefulStep(bool *blockEnd);
  // Data that breaks the format may just be data cut short and padded with zeros.
  DECODE_RESULT Bad() const { return in.Overread() ? in.ShortResult() : DECODE_BAD_DATA; }

  BITINPUT in;
  OUTWINDOW out;
  uint32_t lit[HuffTableSize(INFLATE_LITSYMBOLS, INFLATE_LITBITS, INFLATE_MAXCODEBITS)];
  uint32_t dist[HuffTableSize(INFLATE_DISTSYMBOLS, INFLATE_DISTBITS, INFLATE_MAXCODEBITS)];
  uint32_t precode[1 << INFLATE_PRECODEBITS];
};

DECODE_RESULT INFLATER::Run(const DECODE_STREAMS &streams) {
  in.Start(streams.source, streams.compressedSize);
  out.Start(streams.sink, streams.declaredSize, false);
  DECODE_RESULT result = Blocks();
  return out.End(result, result == DECODE_OK ? in.Unused() : 0);
}

DECODE_RESULT INFLATER::Blocks() {
  unsigned last;
  do {
    // Format notes: a block starts with BFINAL (1 bit, set on the last block) and BTYPE
    // (2 bits): 0 stored, 1 fixed Huffman codes, 2 dynamic Huffman codes, 3 invalid.
    last = in.Take(1);
    unsigned type = in.Take(2);
    DECODE_RESULT result = type == 0 ? Stored() : type == 1 ? Fixed() : type == 2 ? Dynamic() : Bad();
    if (result != DECODE_OK)
      return result;
  } while (!last);
  return in.Overread() ? in.ShortResult() : DECODE_OK;
}

DECODE_RESULT INFLATER::Stored() {
  // Format notes: after the block header, skip to a byte boundary; LEN (16 bits) is the
  // count of bytes that follow as they are, NLEN its one's complement.
  if (in.Overread())
    return in.ShortResult();
  in.ByteAlign();
  unsigned length = in.Take(16);
  unsigned check = in.Take(16);
  if (in.Overread())
    return in.ShortResult();
  if (length != (~check & 0xFFFF))
    return DECODE_BAD_DATA;
  in.ByteAlign();
  // The bytes go straight into the window.
  while (length > 0) {
    DECODE_RESULT result = out.Room(1);
    if (result != DECODE_OK)
      return result;
    size_t room = (size_t)(out.stop - out.next);
    size_t n = in.CopyOut(out.next, room < length ? room : length);
    if (n == 0)
      return in.ShortResult();
    out.next += n;
    length -= (unsigned)n;
  }
  return DECODE_OK;
}

// The fixed code's tables, built once: a fixed block then costs a copy instead of a build.
struct INFLATE_FIXEDTABLES {
  uint32_t lit[HuffTableSize(INFLATE_LITSYMBOLS, INFLATE_LITBITS, INFLATE_MAXCODEBITS)];
  uint32_t dist[HuffTableSize(INFLATE_DISTSYMBOLS, INFLATE_DISTBITS, INFLATE_MAXCODEBITS)];

  INFLATE_FIXEDTABLES() {
    // Format notes: the fixed code gives literal/length symbols 0..143 8 bits, 144..255 9
    // bits, 256..279 7 bits, 280..287 8 bits, and all 32 distance symbols 5 bits.
    uint8_t lengths[INFLATE_LITSYMBOLS + INFLATE_DISTSYMBOLS];
    memset(lengths, 8, 144);
    memset(lengths + 144, 9, 112);
    memset(lengths + 256, 7, 24);
    memset(lengths + 280, 8, 8);
    memset(lengths + INFLATE_LITSYMBOLS, 5, INFLATE_DISTSYMBOLS);
    HUFF_CODE litCode = {lengths, INFLATE_LITSYMBOLS, INFLATE_LITENTRIES.data(), false, true};
    HuffBuild(lit, sizeof lit / sizeof lit[0], INFLATE_LITBITS, litCode);
    HUFF_CODE distCode = {lengths + INFLATE_LITSYMBOLS, INFLATE_DISTSYMBOLS, INFLATE_DISTENTRIES.data(), false};
    HuffBuild(dist, sizeof dist / sizeof dist[0], INFLATE_DISTBITS, distCode);
  }
};

DECODE_RESULT INFLATER::Fixed() {
  static const INFLATE_FIXEDTABLES tables;
  static_assert(sizeof tables.lit == sizeof lit && sizeof tables.dist == sizeof dist, "same table sizes");
  // Only the main tables are used: the fixed code has no code longer than the main bits.
  memcpy(lit, tables.lit, (1u << INFLATE_LITBITS) * sizeof lit[0]);
  memcpy(dist, tables.dist, (1u << INFLATE_DISTBITS) * sizeof dist[0]);
  return Codes();
}

DECODE_RESULT INFLATER::Dynamic() {
  // Format notes: HLIT + 257 literal/length lengths (at most 286), HDIST + 1 distance
  // lengths (at most 30) and HCLEN + 4 code length code lengths follow, 5, 5 and 4 bits.
  unsigned literals = in.Take(5) + 257;
  unsigned distances = in.Take(5) + 1;
  unsigned precodes = in.Take(4) + 4;
  if (literals > 286 || distances > 30)
    return Bad();
  uint8_t codeLengths[INFLATE_PRECODESYMBOLS] = {0};
  for (unsigned i = 0; i < precodes; i++)
    codeLengths[INFLATE_PRECODEORDER[i]] = (uint8_t)in.Take(3);
  HUFF_CODE code = {codeLengths, INFLATE_PRECODESYMBOLS, nullptr, false};
  HUFF_BUILD built = HuffBuild(precode, 1 << INFLATE_PRECODEBITS, INFLATE_PRECODEBITS, code);
  if (built == HUFF_BAD || built == HUFF_EMPTY)
    return Bad();

  uint8_t lengths[286 + 30];
  unsigned total = literals + distances;
  for (unsigned i = 0; i < total;) {
    // A code (at most 7 bits) and its extra bits (at most 7) fit in what the last refill left.
    if (in.count < 14)
      in.Refill();
    uint32_t entry = HuffDecode(precode, INFLATE_PRECODEBITS, in.bits, in.count);
    if ((entry & HUFF_INVALID) || in.Overread())
      return Bad();
    unsigned symbol = entry >> HUFF_VALUESHIFT;
    if (symbol < 16) {
      lengths[i++] = (uint8_t)symbol;
      continue;
    }
    // Format notes: 16 repeats the previous length 3..6 times (2 extra bits), 17 gives
    // 3..10 zeros (3 bits), 18 gives 11..138 zeros (7 bits); a repeat may cross from the
    // literal/length lengths into the distance lengths but not past the end.
    if (symbol == 16 && i == 0)
      return Bad();
    uint8_t value = symbol == 16 ? lengths[i - 1] : 0;
    unsigned repeat = symbol == 16 ? 3 + in.Take(2) : symbol == 17 ? 3 + in.Take(3) : 11 + in.Take(7);
    if (repeat > total - i)
      return Bad();
    memset(lengths + i, value, repeat);
    i += repeat;
  }
  // Format notes: without a code for end-of-block (256) the block could never end.
  if (lengths[256] == 0)
    return Bad();
  return Tables(lengths, literals, lengths + literals, distances);
}

DECODE_RESULT INFLATER::Tables(const uint8_t *litLengths, unsigned literals, const uint8_t *distLengths,
                               unsigned distances) {
  // Format notes: a code may be incomplete only when it is a single one-bit code; the
  // distance code may also be empty when the block has literals only.
  HUFF_CODE litCode = {litLengths, literals, INFLATE_LITENTRIES.data(), false, true};
  HUFF_BUILD built = HuffBuild(lit, sizeof lit / sizeof lit[0], INFLATE_LITBITS, litCode);
  if (built == HUFF_BAD || built == HUFF_EMPTY)
    return Bad();
  HUFF_CODE distCode = {distLengths, distances, INFLATE_DISTENTRIES.data(), false};
  if (HuffBuild(dist, sizeof dist / sizeof dist[0], INFLATE_DISTBITS, distCode) == HUFF_BAD)
    return Bad();
  return Codes();
}

DECODE_RESULT INFLATER::Codes() {
  for (;;) {
    in.TopUp(INFLATE_FASTIN);
    if (!out.Reserve(INFLATE_FASTOUT))
      return DECODE_WRITE_FAILED;
    bool blockEnd = false;
    bool fast = in.end - in.next >= INFLATE_FASTIN && out.stop - out.next >= INFLATE_FASTOUT;
    DECODE_RESULT result = fast ? FastRun(&blockEnd) : CarefulStep(&blockEnd);
    if (result != DECODE_OK || blockEnd)
      return result;
  }
}

// Fills the bit buffer to 56..63 bits with one unaligned load: whole bytes go in, and the bits
// above the count are the bits of the bytes at next (see BITINPUT). Only the low 6 bits of count
// are kept exact in the fast loop: it subtracts whole entries, whose low byte is the bit count.
#define INFLATE_REFILL(bits, count, next)                                                                              \
  do {                                                                                                                 \
    bits |= LoadLE64(next) << (count & 63);                                                                            \
    next += 7 - (count >> 3 & 7);                                                                                      \
    count |= 56;                                                                                                       \
  } while (0)

// Drops the code and extra bits of an entry: its low byte, which is below 64.
#define INFLATE_DROP(entry, bits, count)                                                                               \
  do {                                                                                                                 \
    bits >>= (entry & 63);                                                                                             \
    count -= entry;                                                                                                    \
  } while (0)

// Drops the bits of an entry (saved keeps them) and looks up what may follow it: the next
// symbol's main-table entry, should it be a literal, and the distance's, should it be a length.
// Both lookups thus start before the test of which it is, and not after a mispredicted one.
#define INFLATE_STEP(entry, bits, count, saved, following, distEntry)                                                  \
  do {                                                                                                                 \
    saved = bits;                                                                                                      \
    INFLATE_DROP(entry, bits, count);                                                                                  \
    following = lit[bits & litMask];                                                                                   \
    distEntry = dist[bits & distMask];                                                                                 \
  } while (0)

// The value of an entry plus its extra bits, taken from the bits as they were before the drop.
static inline unsigned InflateValue(uint32_t entry, uint64_t saved) {
  uint32_t codeAndExtra = (uint32_t)saved & ~(~0u << (entry & 31));
  return (entry >> HUFF_VALUESHIFT) + (codeAndExtra >> (entry >> HUFF_EXTRASHIFT & 0xF));
}

// The bulk of the data: checks the buffer bounds once per round, keeps the state in locals, and
// leaves when either buffer gets near its end or the block ends. Each round starts with at least
// 56 bits buffered and the main-table entry of the next symbol already looked up, and ends the
// same way, so that the lookup overlaps the output of the round before. A main-table entry of a
// literal or of a length (with its extra bits, see HUFF_CODE) takes at most 11 bits, so 56 bits
// hold four of them and the lookups after them; a match refills before its distance.
DECODE_RESULT INFLATER::FastRun(bool *blockEnd) {
  uint64_t bits = in.bits;
  unsigned count = in.count;
  const uint8_t *next = in.next;
  const uint8_t *inLimit = in.end - INFLATE_FASTIN;
  uint8_t *put = out.next;
  const uint8_t *putLimit = out.stop - INFLATE_FASTOUT;
  const uint8_t *oldest = out.oldest;
  const uint64_t litMask = (1u << INFLATE_LITBITS) - 1;
  const uint64_t distMask = (1u << INFLATE_DISTBITS) - 1;
  DECODE_RESULT result = DECODE_OK;
  INFLATE_REFILL(bits, count, next);
  uint32_t entry = lit[bits & litMask];
  while (next <= inLimit && put <= putLimit) {
    uint64_t saved;
    uint32_t following, distEntry;
    INFLATE_STEP(entry, bits, count, saved, following, distEntry);
    if (entry & HUFF_LITERAL) {
      *put++ = (uint8_t)(entry >> HUFF_VALUESHIFT);
      entry = following;
      INFLATE_STEP(entry, bits, count, saved, following, distEntry);
      if (entry & HUFF_LITERAL) {
        *put++ = (uint8_t)(entry >> HUFF_VALUESHIFT);
        entry = following;
        INFLATE_STEP(entry, bits, count, saved, following, distEntry);
        if (entry & HUFF_LITERAL) {
          *put++ = (uint8_t)(entry >> HUFF_VALUESHIFT);
          entry = following;
          INFLATE_STEP(entry, bits, count, saved, following, distEntry);
          if (entry & HUFF_LITERAL) {
            *put++ = (uint8_t)(entry >> HUFF_VALUESHIFT);
            entry = following;
            INFLATE_REFILL(bits, count, next);
            continue;
          }
        }
      }
    }
    // Here the entry is no main-table literal: most often a length that holds its extra bits,
    // checked for the rest at once. The rest is taken again from the bits before the drop.
    if (entry & (HUFF_SUBTABLE | HUFF_EXTRA | HUFF_END | HUFF_INVALID)) {
      bits = saved;
      count += entry;
      INFLATE_REFILL(bits, count, next);
      unsigned before = count & 63;
      entry = HuffResolve(lit, INFLATE_LITBITS, entry, bits, before);
      count = before;
      if (entry & (HUFF_LITERAL | HUFF_END | HUFF_INVALID))
        INFLATE_DROP(entry, bits, count);
      if (entry & HUFF_LITERAL) {
        *put++ = (uint8_t)(entry >> HUFF_VALUESHIFT);
        INFLATE_REFILL(bits, count, next);
        entry = lit[bits & litMask];
        continue;
      }
      if (entry & (HUFF_END | HUFF_INVALID)) {
        *blockEnd = (entry & HUFF_END) != 0;
        result = *blockEnd ? DECODE_OK : DECODE_BAD_DATA;
        break;
      }
      saved = bits;
      INFLATE_DROP(entry, bits, count);
      entry = InflateValue(entry, saved) << HUFF_VALUESHIFT;
      distEntry = dist[bits & distMask];
    }
    unsigned length = entry >> HUFF_VALUESHIFT;
    // The distance's lookup needed at most 44 + 8 bits; what its extra bits need comes with a
    // refill, which leaves the low bits as they are.
    INFLATE_REFILL(bits, count, next);
    if (distEntry & (HUFF_SUBTABLE | HUFF_INVALID)) {
      unsigned before = count & 63;
      distEntry = HuffResolve(dist, INFLATE_DISTBITS, distEntry, bits, before);
      count = before;
      if (distEntry & HUFF_INVALID) {
        result = DECODE_BAD_DATA;
        break;
      }
    }
    saved = bits;
    INFLATE_DROP(distEntry, bits, count);
    unsigned distance = InflateValue(distEntry, saved);
    // Format notes: a distance may not reach back before the first byte of output.
    if (distance > (size_t)(put - oldest)) {
      result = DECODE_BAD_DATA;
      break;
    }
    entry = lit[bits & litMask];
    INFLATE_REFILL(bits, count, next);
    put = CopyMatch(put, distance, length);
  }
  in.bits = bits;
  in.count = count & 63;
  in.next = next;
  out.next = put;
  return result;
}

// One symbol or match with every bound checked: the input may be padding past its end, and
// the output may reach the declared size.
DECODE_RESULT INFLATER::CarefulStep(bool *blockEnd) {
  in.Refill();
  uint32_t entry = HuffResolve(lit, INFLATE_LITBITS, lit[in.bits & ((1u << INFLATE_LITBITS) - 1)], in.bits, in.count);
  unsigned length = HuffConsume(entry, in.bits, in.count);
  if (entry & (HUFF_END | HUFF_INVALID) || in.Overread()) {
    *blockEnd = (entry & HUFF_END) != 0;
    return *blockEnd && !in.Overread() ? DECODE_OK : Bad();
  }
  if (entry & HUFF_LITERAL) {
    DECODE_RESULT result = out.Room(1);
    if (result == DECODE_OK)
      *out.next++ = (uint8_t)length;
    return result;
  }
  entry = HuffResolve(dist, INFLATE_DISTBITS, dist[in.bits & ((1u << INFLATE_DISTBITS) - 1)], in.bits, in.count);
  unsigned distance = HuffConsume(entry, in.bits, in.count);
  if ((entry & HUFF_INVALID) || in.Overread() || distance > (size_t)(out.next - out.oldest))
    return Bad();
  DECODE_RESULT result = out.Room(length);
  if (result == DECODE_OK)
    out.next = CopyMatch(out.next, distance, length);
  return result;
}

DECODE_RESULT Inflate(const DECODE_STREAMS &streams) {
  std::unique_ptr<INFLATER> state(new (std::nothrow) INFLATER);
  if (!state)
    return DECODE_NO_MEMORY;
  return state->Run(streams);
}

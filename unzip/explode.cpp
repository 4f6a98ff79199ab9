// Decoder for imploded data as PKWARE's application note describes it.
#include "unzip/explode.h"

#include "unzip/bitinput.h"
#include "unzip/huffman.h"
#include "unzip/outwindow.h"

#include <memory>
#include <new>

#define EXPLODE_MAINBITS 10
#define EXPLODE_LITERALS 256
#define EXPLODE_SYMBOLS 64
#define EXPLODE_LITSIZE HuffTableSize(EXPLODE_LITERALS, EXPLODE_MAINBITS, HUFF_MAXBITS)
#define EXPLODE_SIZE HuffTableSize(EXPLODE_SYMBOLS, EXPLODE_MAINBITS, HUFF_MAXBITS)

class EXPLODER {
public:
  DECODE_RESULT Run(const DECODE_STREAMS &streams, unsigned flags);

private:
  DECODE_RESULT ReadTree(uint32_t *table, unsigned capacity, unsigned symbols);
  DECODE_RESULT Data(unsigned flags);
  DECODE_RESULT Bad() const { return in.Overread() ? in.ShortResult() : DECODE_BAD_DATA; }

  BITINPUT in;
  OUTWINDOW out;
  uint32_t literals[EXPLODE_LITSIZE];
  uint32_t lengths[EXPLODE_SIZE];
  uint32_t distances[EXPLODE_SIZE];
};

DECODE_RESULT EXPLODER::Run(const DECODE_STREAMS &streams, unsigned flags) {
  in.Start(streams.source, streams.compressedSize);
  out.Start(streams.sink, streams.declaredSize, true);
  // Format notes: the trees come first: the literal tree when there are three, then the
  // length tree and the distance tree.
  DECODE_RESULT result = DECODE_OK;
  if (flags & EXPLODE_FLAG_3TREES)
    result = ReadTree(literals, EXPLODE_LITSIZE, EXPLODE_LITERALS);
  if (result == DECODE_OK)
    result = ReadTree(lengths, EXPLODE_SIZE, EXPLODE_SYMBOLS);
  if (result == DECODE_OK)
    result = ReadTree(distances, EXPLODE_SIZE, EXPLODE_SYMBOLS);
  if (result == DECODE_OK)
    result = Data(flags);
  return out.End(result, result == DECODE_OK ? in.Unused() : 0);
}

DECODE_RESULT EXPLODER::ReadTree(uint32_t *table, unsigned capacity, unsigned symbols) {
  // Format notes: a tree is described by a byte holding the count of bytes that follow,
  // minus one; each of them covers a run of symbols with the same code length: bits 0-3
  // hold the length minus one, bits 4-7 the run length minus one. The runs must cover the
  // symbols exactly.
  uint8_t lengthOf[EXPLODE_LITERALS];
  unsigned runs = in.Take(8) + 1;
  unsigned symbol = 0;
  for (unsigned i = 0; i < runs; i++) {
    unsigned run = in.Take(8);
    unsigned count = (run >> 4) + 1;
    if (count > symbols - symbol)
      return Bad();
    memset(lengthOf + symbol, (run & 0xF) + 1, count);
    symbol += count;
  }
  if (symbol != symbols)
    return Bad();
  // Format notes: codes are assigned as in a canonical code with every bit inverted (the
  // longest codes get the lowest values). The trees of this format are always complete.
  HUFF_CODE code = {lengthOf, symbols, nullptr, true};
  return HuffBuild(table, capacity, EXPLODE_MAINBITS, code) == HUFF_COMPLETE ? DECODE_OK : Bad();
}

DECODE_RESULT EXPLODER::Data(unsigned flags) {
  bool threeTrees = (flags & EXPLODE_FLAG_3TREES) != 0;
  unsigned lowBits = flags & EXPLODE_FLAG_8KWINDOW ? 7 : 6;
  unsigned minimum = threeTrees ? 3 : 2;
  while (!out.Full()) {
    // Format notes: a 1 bit starts a literal: coded with the literal tree when there is
    // one, else 8 bits as they are. A 0 bit starts a match: the low 6 bits (7 with the
    // 8 KB window) of distance - 1, its high 6 bits from the distance tree, then the
    // length - minimum from the length tree, where 63 takes 8 more bits to add.
    in.Refill();
    if (in.Take(1)) {
      unsigned literal =
          threeTrees ? HuffDecode(literals, EXPLODE_MAINBITS, in.bits, in.count) >> HUFF_VALUESHIFT : in.Take(8);
      if (in.Overread())
        return in.ShortResult();
      DECODE_RESULT result = out.Room(1);
      if (result != DECODE_OK)
        return result;
      *out.next++ = (uint8_t)literal;
      continue;
    }
    unsigned low = in.Take(lowBits);
    unsigned high = HuffDecode(distances, EXPLODE_MAINBITS, in.bits, in.count) >> HUFF_VALUESHIFT;
    unsigned length = HuffDecode(lengths, EXPLODE_MAINBITS, in.bits, in.count) >> HUFF_VALUESHIFT;
    if (length == EXPLODE_SYMBOLS - 1)
      length += in.Take(8);
    if (in.Overread())
      return in.ShortResult();
    // Format notes: a match may reach back before the first byte of output; the window
    // reads as zeros there.
    DECODE_RESULT result = out.Room(length + minimum);
    if (result != DECODE_OK)
      return result;
    out.next = CopyMatch(out.next, (high << lowBits | low) + 1, length + minimum);
  }
  return in.Overread() ? in.ShortResult() : DECODE_OK;
}

DECODE_RESULT Explode(const DECODE_STREAMS &streams, unsigned flags) {
  std::unique_ptr<EXPLODER> state(new (std::nothrow) EXPLODER);
  if (!state)
    return DECODE_NO_MEMORY;
  return state->Run(streams, flags);
}

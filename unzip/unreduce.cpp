// Decoder for reduced data as PKWARE's application note describes it: a byte layer coded
// with follower sets, and a repeat layer on top that expands DLE sequences into copies.
#include "unzip/unreduce.h"

#include "unzip/bitinput.h"
#include "unzip/outwindow.h"

#include <memory>
#include <new>

#define UNREDUCE_MAXFOLLOWERS 32
// Format notes: byte 144 (DLE) introduces a repeat.
#define UNREDUCE_DLE 144

class UNREDUCER {
public:
  DECODE_RESULT Run(const DECODE_STREAMS &streams, unsigned factor);

private:
  DECODE_RESULT ReadSets();
  DECODE_RESULT NextByte(unsigned *byte);
  DECODE_RESULT Expand(unsigned factor);

  BITINPUT in;
  OUTWINDOW out;
  uint8_t setSize[256];
  uint8_t followers[256][UNREDUCE_MAXFOLLOWERS];
  unsigned last; // the byte layer's previous byte
};

DECODE_RESULT UNREDUCER::Run(const DECODE_STREAMS &streams, unsigned factor) {
  in.Start(streams.source, streams.compressedSize);
  out.Start(streams.sink, streams.declaredSize, true);
  DECODE_RESULT result = factor >= 1 && factor <= 4 ? ReadSets() : DECODE_BAD_DATA;
  if (result == DECODE_OK)
    result = Expand(factor);
  return out.End(result, result == DECODE_OK ? in.Unused() : 0);
}

DECODE_RESULT UNREDUCER::ReadSets() {
  // Format notes: the follower sets come first, for byte 255 down to byte 0: a 6-bit count
  // (at most 32), then that many 8-bit followers.
  for (int byte = 255; byte >= 0; byte--) {
    unsigned size = in.Take(6);
    if (size > UNREDUCE_MAXFOLLOWERS)
      return in.Overread() ? in.ShortResult() : DECODE_BAD_DATA;
    setSize[byte] = (uint8_t)size;
    for (unsigned i = 0; i < size; i++)
      followers[byte][i] = (uint8_t)in.Take(8);
  }
  last = 0;
  return in.Overread() ? in.ShortResult() : DECODE_OK;
}

// Bits that index a follower set of the given size: enough for size - 1, and at least one.
static unsigned IndexBits(unsigned size) {
  unsigned bits = 1;
  while (1u << bits < size)
    bits++;
  return bits;
}

DECODE_RESULT UNREDUCER::NextByte(unsigned *byte) {
  // Format notes: after a byte with an empty follower set, 8 bits give the next byte.
  // Otherwise a 1 bit says the same, and a 0 bit says that an index into the set follows.
  in.Refill();
  unsigned size = setSize[last];
  if (size == 0 || in.Take(1)) {
    last = in.Take(8);
  } else {
    unsigned index = in.Take(IndexBits(size));
    if (index >= size)
      return in.Overread() ? in.ShortResult() : DECODE_BAD_DATA;
    last = followers[last][index];
  }
  *byte = last;
  return in.Overread() ? in.ShortResult() : DECODE_OK;
}

DECODE_RESULT UNREDUCER::Expand(unsigned factor) {
  // Format notes: DLE 0 stands for the byte DLE itself. DLE V starts a repeat: the low
  // 8 - factor bits of V give the length - 3, and when they are all ones a further byte is
  // added to it; the next byte C and the high factor bits of V give the distance - 1 as
  // high * 256 + C. Before the first byte of output the window reads as zeros.
  const unsigned lengthMask = 0xFFu >> factor;
  while (!out.Full()) {
    unsigned byte, v = 0, c = 0, extra = 0;
    DECODE_RESULT result = NextByte(&byte);
    if (result == DECODE_OK && byte == UNREDUCE_DLE)
      result = NextByte(&v);
    if (result != DECODE_OK)
      return result;
    if (byte != UNREDUCE_DLE || v == 0) {
      result = out.Room(1);
      if (result != DECODE_OK)
        return result;
      *out.next++ = (uint8_t)byte;
      continue;
    }
    if ((v & lengthMask) == lengthMask)
      result = NextByte(&extra);
    if (result == DECODE_OK)
      result = NextByte(&c);
    unsigned length = (v & lengthMask) + extra + 3;
    if (result == DECODE_OK)
      result = out.Room(length);
    if (result != DECODE_OK)
      return result;
    out.next = CopyMatch(out.next, (v >> (8 - factor)) * 256 + c + 1, length);
  }
  return DECODE_OK;
}

DECODE_RESULT Unreduce(const DECODE_STREAMS &streams, unsigned factor) {
  std::unique_ptr<UNREDUCER> state(new (std::nothrow) UNREDUCER);
  if (!state)
    return DECODE_NO_MEMORY;
  return state->Run(streams, factor);
}

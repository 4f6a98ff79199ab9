// Buffered, least-significant-bit-first reader of a member's compressed data, shared by the decoders.
#pragma once

#include "unzip/decoder.h"

#include <string.h>

// Bytes kept in front of the buffered data so that whole bytes can be handed back from the
// bit buffer (see ByteAlign), and zero bytes after it so that word loads near the end stay
// inside the buffer.
#define BITINPUT_KEEP 8
#define BITINPUT_SIZE 32768
#define BITINPUT_PAD 16

// All the decoders' formats pack codes starting at the least significant bit of each byte.
// The reader keeps up to 64 bits in a bit buffer. Past the end of the data it feeds zero
// bytes ("padding") instead of failing, so decoding code needs no end checks in its inner
// steps; Overread() tells afterwards whether any padding bit was actually consumed.
class BITINPUT {
public:
  void Start(DECODER_SOURCE *source, uint64_t size);

  // Tops up the byte buffer from the source when fewer than want bytes are buffered.
  void TopUp(size_t want);
  // Fills the bit buffer to at least 56 bits, with padding past the end of the data.
  void Refill();
  // Takes n (<= 32) bits.
  uint32_t Take(unsigned n);
  void Drop(unsigned n) {
    bits >>= n;
    count -= n;
  }
  // Real (not padding) bits available at once, at most 64; refills first.
  unsigned Available();
  // True when a padding bit was consumed: the data ended early.
  bool Overread() const { return padded * 8 > count; }
  // The result for data that ended early: a read error or the end of the data.
  DECODE_RESULT ShortResult() const { return failed ? DECODE_READ_FAILED : DECODE_INPUT_SHORT; }
  // Drops the bits up to the next byte boundary and returns the whole bytes of the bit
  // buffer to the byte buffer, so the data can continue byte-wise from next.
  void ByteAlign();
  // Copies up to n (> 0) bytes of the data that continues after ByteAlign to to: those still
  // buffered, else straight from the source. Returns how many (0 when the data has ended).
  size_t CopyOut(uint8_t *to, size_t n);
  // Whole bytes of the compressed data not consumed yet.
  uint64_t Unused() const;

  // The hot state, used directly by the fast loops. Bits above count are either zero or
  // the bits of the bytes at next, so they can be filled again without masking.
  uint64_t bits;
  unsigned count;
  const uint8_t *next;
  const uint8_t *end;

private:
  // Reads up to room bytes from the source to to; returns how many, and notes the end and failures.
  size_t Read(uint8_t *to, size_t room);

  DECODER_SOURCE *source;
  uint64_t sizeLeft; // bytes the source still owes us
  unsigned padded;   // zero bytes put into the bit buffer past the end
  bool ended;
  bool failed;
  uint8_t buffer[BITINPUT_KEEP + BITINPUT_SIZE + BITINPUT_PAD];
};

// Little-endian 64-bit load; all targets of the program are little-endian.
inline uint64_t LoadLE64(const uint8_t *p) {
  uint64_t v;
  memcpy(&v, p, sizeof v);
  return v;
}

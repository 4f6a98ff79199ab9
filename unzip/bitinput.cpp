// Buffered, least-significant-bit-first reader of a member's compressed data.
#include "unzip/bitinput.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "LoadLE64 assumes a little-endian target");

void BITINPUT::Start(DECODER_SOURCE *src, uint64_t size) {
  source = src;
  sizeLeft = size;
  bits = 0;
  count = 0;
  padded = 0;
  ended = size == 0;
  failed = false;
  next = end = buffer + BITINPUT_KEEP;
}

void BITINPUT::TopUp(size_t want) {
  if (ended || (size_t)(end - next) >= want)
    return;
  // Keep the bytes just before next: ByteAlign may hand bytes back from the bit buffer.
  size_t keep = next - buffer < BITINPUT_KEEP ? next - buffer : BITINPUT_KEEP;
  size_t have = end - next;
  memmove(buffer + BITINPUT_KEEP - keep, next - keep, keep + have);
  next = buffer + BITINPUT_KEEP;
  end = next + have;
  while (!ended && end < buffer + BITINPUT_KEEP + BITINPUT_SIZE)
    end += Read((uint8_t *)end, buffer + BITINPUT_KEEP + BITINPUT_SIZE - end);
  memset((uint8_t *)end, 0, BITINPUT_PAD);
}

size_t BITINPUT::Read(uint8_t *to, size_t room) {
  size_t wanted = sizeLeft < room ? (size_t)sizeLeft : room;
  size_t got = 0;
  if (!source->Read(to, wanted, &got)) {
    failed = true;
    got = 0;
  }
  if (got > wanted)
    got = wanted;
  sizeLeft -= got;
  ended = got == 0 || sizeLeft == 0;
  return got;
}

void BITINPUT::Refill() {
  // Far from the end, one word load does it (see the hot state's comment).
  if (end - next >= 8) {
    bits |= LoadLE64(next) << count;
    next += (63 - count) >> 3;
    count |= 56;
    return;
  }
  while (count < 56) {
    if (next == end)
      TopUp(1);
    if (next < end)
      bits |= (uint64_t)*next++ << count;
    else
      padded++;
    count += 8;
  }
}

uint32_t BITINPUT::Take(unsigned n) {
  if (count < n)
    Refill();
  uint32_t v = (uint32_t)(bits & ((1ull << n) - 1));
  Drop(n);
  return v;
}

unsigned BITINPUT::Available() {
  Refill();
  return Overread() ? 0 : count - padded * 8;
}

void BITINPUT::ByteAlign() {
  Drop(count % 8);
  unsigned whole = count / 8 > padded ? count / 8 - padded : 0;
  next -= whole;
  bits = 0;
  count = 0;
  padded = 0;
}

size_t BITINPUT::CopyOut(uint8_t *to, size_t n) {
  size_t have = end - next;
  if (have > 0) {
    n = have < n ? have : n;
    memcpy(to, next, n);
    next += n;
    return n;
  }
  // Nothing is buffered and the bit buffer is empty: the bytes need not pass through the buffer.
  return ended ? 0 : Read(to, n);
}

uint64_t BITINPUT::Unused() const {
  unsigned inBits = count / 8 > padded ? count / 8 - padded : 0;
  return sizeLeft + (uint64_t)(end - next) + inBits;
}

// Output buffer of the decoders: the history that back-references reach into, and the
// chunk that is handed to the sink when it fills up.
#pragma once

#include "unzip/decoder.h"

#include <string.h>

#define OUTWINDOW_HISTORY 32768
#define OUTWINDOW_CHUNK 65536
// Room after the end for match copies that read and write whole words past their last byte.
#define OUTWINDOW_SLACK 64

// Output goes to next. Bytes from oldest up to next may be referenced; before the first
// byte of output the history reads as zeros when asked for, which the implode and reduce
// formats rely on.
class OUTWINDOW {
public:
  void Start(DECODER_SINK *sink, uint64_t declaredSize, bool zeroHistory);

  // Makes sure n (<= OUTWINDOW_CHUNK) bytes fit before the buffer end, flushing if not.
  // Returns false when the sink failed.
  bool Reserve(size_t n);
  // Reserve, and DECODE_OUTPUT_OVERRUN when n more bytes would exceed the declared size.
  DECODE_RESULT Room(size_t n);
  // Appends n bytes, in as many steps as needed.
  DECODE_RESULT Put(const uint8_t *data, size_t n);
  // Ends a run that gave result: hands the output made so far to the sink (after a fault
  // too, so that the good part is kept), and turns DECODE_OK into DECODE_INPUT_LEFT when
  // unusedInput whole bytes of compressed data were left.
  DECODE_RESULT End(DECODE_RESULT result, uint64_t unusedInput);
  // Output produced so far (flushed or not).
  uint64_t Total() const { return written + (uint64_t)(next - flushed); }
  bool Full() const { return Total() == declared; }

  // The hot state, used directly by the fast loops: output never goes beyond stop, which
  // is the buffer end or the declared end, whichever comes first.
  uint8_t *next;
  uint8_t *stop;
  const uint8_t *oldest;

private:
  bool Flush();
  void SetStop();

  DECODER_SINK *sink;
  uint64_t declared;
  uint64_t written;
  uint8_t *flushed; // first byte not handed to the sink yet
  uint8_t buffer[OUTWINDOW_HISTORY + OUTWINDOW_CHUNK + OUTWINDOW_SLACK];
};

// Copies a match of length bytes from distance bytes back; the ranges may overlap, which
// repeats the pattern. May write up to 23 bytes past the match and read up to 8 bytes past
// the last written byte, so the caller must have OUTWINDOW_SLACK bytes beyond it.
inline uint8_t *CopyMatch(uint8_t *to, size_t distance, size_t length) {
  const uint8_t *from = to - distance;
  uint8_t *last = to + length;
  if (distance >= 8) {
    // Each 8-byte word is read only after the words it overlaps have been written. Three words
    // cover most matches without a loop branch; more words cost more than the branch saves.
    memcpy(to, from, 8);
    memcpy(to + 8, from + 8, 8);
    memcpy(to + 16, from + 16, 8);
    for (to += 24, from += 24; to < last; to += 8, from += 8)
      memcpy(to, from, 8);
    return last;
  }
  // A word of the pattern made from its first distance bytes, stored again at every multiple
  // of distance that fits in a word.
  static const uint8_t STEP[8] = {0, 8, 8, 6, 8, 5, 6, 7};
  uint64_t pattern;
  memcpy(&pattern, from, 8);
  pattern &= ~0ULL >> (64 - 8 * distance);
  for (size_t have = distance; have < 8; have *= 2)
    pattern |= pattern << (8 * have);
  size_t step = STEP[distance];
  do {
    memcpy(to, &pattern, 8);
    to += step;
  } while (to < last);
  return last;
}

// Output buffer of the decoders: the history that back-references reach into, and the
// chunk that is handed to the sink when it fills up.
#pragma once

#include "unzip/decoder.h"

#include <string.h>

#define OUTWINDOW_HISTORY 32768
#define OUTWINDOW_CHUNK 65536
// Room after the end for match copies that write whole words past their last byte.
#define OUTWINDOW_SLACK 32

// Output goes to next. Bytes from oldest up to next may be referenced; before the first
// byte of output the history reads as zeros, which the implode and reduce formats rely on.
class OUTWINDOW {
public:
  void Start(DECODER_SINK *sink, uint64_t declaredSize);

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
// repeats the pattern. May write up to 7 bytes past the match, so the caller must have
// OUTWINDOW_SLACK bytes beyond it.
inline uint8_t *CopyMatch(uint8_t *to, size_t distance, size_t length) {
  const uint8_t *from = to - distance;
  uint8_t *last = to + length;
  if (distance >= 8) {
    // Each 8-byte word is read only after the words it overlaps have been written.
    do {
      memcpy(to, from, 8);
      to += 8;
      from += 8;
    } while (to < last);
  } else if (distance == 1) {
    memset(to, *from, length);
  } else {
    while (to < last)
      *to++ = *from++;
  }
  return last;
}

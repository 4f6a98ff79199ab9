// Decoder for shrunk data as PKWARE's application note describes it.
#include "unzip/unshrink.h"

#include "unzip/bitinput.h"
#include "unzip/outwindow.h"

#include <memory>
#include <new>

// Format notes: codes start at 9 bits and grow to at most 13 only when the control code
// 256 is followed by 1; 256 followed by 2 clears the leaves of the code tree. Codes 0..255
// are the bytes, new strings get the lowest free code from 257 on.
#define UNSHRINK_MINBITS 9
#define UNSHRINK_MAXBITS 13
#define UNSHRINK_CODES (1 << UNSHRINK_MAXBITS)
#define UNSHRINK_CONTROL 256
#define UNSHRINK_GROW 1
#define UNSHRINK_CLEAR 2
#define UNSHRINK_FIRSTFREE 257
#define UNSHRINK_FREE 0xFFFF // parent of an unused code
#define UNSHRINK_NONE 0xFFFF // no previous code yet, and the parent of the byte codes

class UNSHRINKER {
public:
  DECODE_RESULT Run(const DECODE_STREAMS &streams);

private:
  DECODE_RESULT Codes();
  DECODE_RESULT Control(unsigned *codeBits);
  unsigned Spell(unsigned code, uint8_t **start);
  void Add(unsigned parent, uint8_t byte);
  void ClearLeaves();

  BITINPUT in;
  OUTWINDOW out;
  uint16_t parent[UNSHRINK_CODES]; // the code of the string without its last byte
  uint8_t byte[UNSHRINK_CODES];    // the last byte of the string
  uint16_t nextFree;
  bool hasChild[UNSHRINK_CODES];
  uint8_t spelled[UNSHRINK_CODES]; // one string, built from its end
};

DECODE_RESULT UNSHRINKER::Run(const DECODE_STREAMS &streams) {
  in.Start(streams.source, streams.compressedSize);
  out.Start(streams.sink, streams.declaredSize, false);
  for (unsigned code = 0; code < UNSHRINK_CODES; code++) {
    parent[code] = code < UNSHRINK_CONTROL ? UNSHRINK_NONE : UNSHRINK_FREE;
    byte[code] = (uint8_t)code;
  }
  nextFree = UNSHRINK_FIRSTFREE;
  return out.End(Codes(), 0);
}

DECODE_RESULT UNSHRINKER::Codes() {
  unsigned codeBits = UNSHRINK_MINBITS;
  unsigned previous = UNSHRINK_NONE;
  for (;;) {
    unsigned available = in.Available();
    if (available < codeBits) {
      // Less than a byte left is the padding of the last byte.
      if (in.ShortResult() == DECODE_READ_FAILED)
        return DECODE_READ_FAILED;
      return available >= 8 ? DECODE_INPUT_SHORT : DECODE_OK;
    }
    unsigned code = in.Take(codeBits);
    if (code == UNSHRINK_CONTROL) {
      DECODE_RESULT result = Control(&codeBits);
      if (result != DECODE_OK)
        return result;
      continue;
    }
    // Format notes: a code not yet defined can only be the one about to be added (the
    // previous string plus its own first byte).
    bool pending = code > UNSHRINK_CONTROL && parent[code] == UNSHRINK_FREE;
    if (pending && (code != nextFree || previous == UNSHRINK_NONE))
      return DECODE_BAD_DATA;
    uint8_t *start;
    unsigned length = Spell(pending ? previous : code, &start);
    if (length == 0)
      return DECODE_BAD_DATA;
    if (pending)
      start[length++] = *start;
    if (previous != UNSHRINK_NONE)
      Add(previous, *start);
    DECODE_RESULT result = out.Put(start, length);
    if (result != DECODE_OK)
      return result;
    previous = code;
  }
}

DECODE_RESULT UNSHRINKER::Control(unsigned *codeBits) {
  if (in.Available() < *codeBits)
    return in.ShortResult();
  unsigned what = in.Take(*codeBits);
  if (what == UNSHRINK_GROW && *codeBits < UNSHRINK_MAXBITS) {
    ++*codeBits;
    return DECODE_OK;
  }
  if (what == UNSHRINK_CLEAR) {
    ClearLeaves();
    return DECODE_OK;
  }
  return DECODE_BAD_DATA;
}

// Builds the string of a code at the end of spelled, leaving one byte free after it for a
// pending code; returns its length and its first byte's address, or 0 when the code chain
// is broken or loops.
unsigned UNSHRINKER::Spell(unsigned code, uint8_t **start) {
  uint8_t *p = spelled + UNSHRINK_CODES - 1;
  while (code >= UNSHRINK_CONTROL) {
    if (parent[code] == UNSHRINK_FREE || p == spelled)
      return 0;
    *--p = byte[code];
    code = parent[code];
  }
  *--p = (uint8_t)code;
  *start = p;
  return (unsigned)(spelled + UNSHRINK_CODES - 1 - p);
}

void UNSHRINKER::Add(unsigned parentCode, uint8_t last) {
  if (nextFree >= UNSHRINK_CODES)
    return;
  parent[nextFree] = (uint16_t)parentCode;
  byte[nextFree] = last;
  do
    nextFree++;
  while (nextFree < UNSHRINK_CODES && parent[nextFree] != UNSHRINK_FREE);
}

// Format notes: partial clearing frees every code that no other code extends; freed codes
// are reused lowest first.
void UNSHRINKER::ClearLeaves() {
  memset(hasChild, 0, sizeof hasChild);
  for (unsigned code = UNSHRINK_FIRSTFREE; code < UNSHRINK_CODES; code++)
    if (parent[code] != UNSHRINK_FREE)
      hasChild[parent[code]] = true;
  for (unsigned code = UNSHRINK_FIRSTFREE; code < UNSHRINK_CODES; code++)
    if (!hasChild[code])
      parent[code] = UNSHRINK_FREE;
  nextFree = UNSHRINK_FIRSTFREE;
  while (nextFree < UNSHRINK_CODES && parent[nextFree] != UNSHRINK_FREE)
    nextFree++;
}

DECODE_RESULT Unshrink(const DECODE_STREAMS &streams) {
  std::unique_ptr<UNSHRINKER> state(new (std::nothrow) UNSHRINKER);
  if (!state)
    return DECODE_NO_MEMORY;
  return state->Run(streams);
}

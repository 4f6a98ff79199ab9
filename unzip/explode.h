// Decoder for imploded members (method 6): Shannon-Fano coded sliding window, PKWARE format.
#pragma once

#include "unzip/decoder.h"

// General-purpose flag bits of an imploded member.
#define EXPLODE_FLAG_8KWINDOW 0x02 // 8 KB window instead of 4 KB
#define EXPLODE_FLAG_3TREES 0x04   // literals are coded with a third tree

// Decodes one imploded member with the given general-purpose flags. The data has no end
// marker: decoding stops when streams.declaredSize bytes are out. Results:
//   DECODE_OK             the output is complete and used the compressed data exactly
//   DECODE_INPUT_LEFT     the output is complete and whole bytes of compressed data were left
//   DECODE_INPUT_SHORT    more compressed bytes were needed than the compressed size allows
//   DECODE_BAD_DATA       a tree description is invalid or a code does not occur in a tree
//   DECODE_OUTPUT_OVERRUN a match reaches past the declared size
//   DECODE_READ_FAILED, DECODE_WRITE_FAILED from the source or sink, DECODE_NO_MEMORY
// On a fault, the output decoded before it has been handed to the sink (except when the sink
// itself failed).
DECODE_RESULT Explode(const DECODE_STREAMS &streams, unsigned flags);

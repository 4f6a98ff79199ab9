// Decoder for reduced members (methods 2 to 5): probabilistic follower sets over a simple
// repeat coding, PKWARE format.
#pragma once

#include "unzip/decoder.h"

// Decodes one reduced member; factor is the compression factor 1..4 (method - 1). The data
// has no end marker: decoding stops when streams.declaredSize bytes are out. Results:
//   DECODE_OK             the output is complete and used the compressed data exactly
//   DECODE_INPUT_LEFT     the output is complete and whole bytes of compressed data were left
//   DECODE_INPUT_SHORT    more compressed bytes were needed than the compressed size allows
//   DECODE_BAD_DATA       a follower set is too large, an index is outside its set, or the
//                         factor is not 1..4
//   DECODE_OUTPUT_OVERRUN a repeat reaches past the declared size
//   DECODE_READ_FAILED, DECODE_WRITE_FAILED from the source or sink, DECODE_NO_MEMORY
// On a fault, the output decoded before it has been handed to the sink (except when the sink
// itself failed).
DECODE_RESULT Unreduce(const DECODE_STREAMS &streams, unsigned factor);

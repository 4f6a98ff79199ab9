// Decoder for deflated members (method 8): RFC 1951 stored, fixed and dynamic Huffman blocks.
#pragma once

#include "unzip/decoder.h"

// Decodes one deflated member, reading at most streams.compressedSize bytes from the source
// and handing the output to the sink in chunks of at most 64 KB. Results:
//   DECODE_OK             the final block ended with the compressed data
//   DECODE_INPUT_LEFT     the final block ended before the compressed data did; output complete
//   DECODE_BAD_DATA       invalid block type, code, length or distance
//   DECODE_INPUT_SHORT    the compressed data ended inside the stream
//   DECODE_OUTPUT_OVERRUN the stream holds more than streams.declaredSize bytes
//   DECODE_READ_FAILED, DECODE_WRITE_FAILED from the source or sink, DECODE_NO_MEMORY
// On a fault, the output decoded before it has been handed to the sink (except when the sink
// itself failed). Output shorter than declared is not detected here: the caller's size and
// CRC checks see it.
DECODE_RESULT Inflate(const DECODE_STREAMS &streams);

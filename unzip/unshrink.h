// Decoder for shrunk members (method 1): dynamic LZW with partial clearing, PKWARE format.
#pragma once

#include "unzip/decoder.h"

// Decodes one shrunk member. The data has no end marker: it ends when fewer bits are left
// than the current code size (the last byte's padding). Results:
//   DECODE_OK             the compressed data was used up
//   DECODE_INPUT_SHORT    the data ended with a whole byte or more of an unfinished code
//   DECODE_BAD_DATA       a code that is not in the table, or a bad control code
//   DECODE_OUTPUT_OVERRUN the data describes more than streams.declaredSize bytes
//   DECODE_READ_FAILED, DECODE_WRITE_FAILED from the source or sink, DECODE_NO_MEMORY
// On a fault, the output decoded before it has been handed to the sink (except when the sink
// itself failed). Output shorter than declared is not detected here: the caller's size and
// CRC checks see it.
DECODE_RESULT Unshrink(const DECODE_STREAMS &streams);

// Names of the decoder results.
#include "unzip/decoder.h"

// Maps each DECODE_RESULT to a fixed English phrase; the strings are literals, so callers never
// free them.
const char *DecodeResultName(DECODE_RESULT result) {
  switch (result) {
  case DECODE_OK:
    return "ok";
  case DECODE_INPUT_LEFT:
    return "compressed data left over";
  case DECODE_BAD_DATA:
    return "bad compressed data";
  case DECODE_INPUT_SHORT:
    return "compressed data ended early";
  case DECODE_OUTPUT_OVERRUN:
    return "more output than declared";
  case DECODE_READ_FAILED:
    return "read failed";
  case DECODE_WRITE_FAILED:
    return "write failed";
  case DECODE_NO_MEMORY:
    return "out of memory";
  }
  // Reached only by a value outside the enumerators, such as an integer cast to DECODE_RESULT.
  return "unknown result";
}

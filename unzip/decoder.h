// Results and the streaming input/output interface shared by the ZIP member decoders.
#pragma once

#include <stddef.h>
#include <stdint.h>

// What a decoder run ended with. Only DECODE_OK and DECODE_INPUT_LEFT mean that the output
// is complete; after any other result the sink has received a prefix of the output.
enum DECODE_RESULT {
  DECODE_OK,             // the data ended where the compressed size says
  DECODE_INPUT_LEFT,     // output complete, but whole bytes of the compressed data were not used
  DECODE_BAD_DATA,       // the compressed data breaks the format
  DECODE_INPUT_SHORT,    // more compressed bytes were needed than the compressed size allows
  DECODE_OUTPUT_OVERRUN, // the data describes more output than the declared size
  DECODE_READ_FAILED,    // the source reported a read error
  DECODE_WRITE_FAILED,   // the sink refused output
  DECODE_NO_MEMORY       // the decoder state could not be allocated
};

// Short English name of a result, for traces and test messages.
const char *DecodeResultName(DECODE_RESULT result);

// Supplies the compressed data of one member. A decoder never asks for more bytes in all
// than the compressed size it was given.
class DECODER_SOURCE {
public:
  // Copies up to wanted (> 0) bytes to buffer and stores their count in *got; a count of
  // 0 means the data ended early. Returns false on a read error (*got is then ignored).
  virtual bool Read(uint8_t *buffer, size_t wanted, size_t *got) = 0;

protected:
  ~DECODER_SOURCE() = default;
};

// Receives the decoded data in order, in chunks of at most 64 KB; the caller adds them to
// the CRC and writes them out.
class DECODER_SINK {
public:
  // Returns false to stop the decoder with DECODE_WRITE_FAILED.
  virtual bool Write(const uint8_t *data, size_t size) = 0;

protected:
  ~DECODER_SINK() = default;
};

// One member's data as every decoder sees it: where the compressed bytes come from and how
// many there are, where the output goes and how much of it the archive declares.
struct DECODE_STREAMS {
  DECODER_SOURCE *source;
  uint64_t compressedSize;
  DECODER_SINK *sink;
  uint64_t declaredSize;
};

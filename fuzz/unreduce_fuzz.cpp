// Fuzz entry point for unreduce: the first byte gives the factor (0..5, so the invalid
// factors are tried too), the second the declared size in KB; the rest is the reduced data.
#include "fuzzstreams.h"
#include "unzip/unreduce.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2)
    return 0;
  unsigned factor = data[0] % 6;
  uint64_t declared = (uint64_t)(data[1] + 1) * 1024;
  FuzzDecode(data + 2, size - 2, declared, [factor](const DECODE_STREAMS &s) { return Unreduce(s, factor); });
  return 0;
}

// Fuzz entry point for explode: the first byte chooses the window and tree flags (bits 1
// and 2), the second the declared size in KB; the rest is the imploded data.
#include "fuzzstreams.h"
#include "unzip/explode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2)
    return 0;
  unsigned flags = data[0] & (EXPLODE_FLAG_8KWINDOW | EXPLODE_FLAG_3TREES);
  uint64_t declared = (uint64_t)(data[1] + 1) * 1024;
  FuzzDecode(data + 2, size - 2, declared, [flags](const DECODE_STREAMS &s) { return Explode(s, flags); });
  return 0;
}

// Fuzz entry point for unshrink: the input is the shrunk data.
#include "fuzzstreams.h"
#include "unzip/unshrink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzDecode(data, size, 1 << 20, Unshrink);
  return 0;
}

// Fuzz entry point for inflate: the input is the deflate stream.
#include "fuzzstreams.h"
#include "unzip/inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzDecode(data, size, 1 << 20, Inflate);
  return 0;
}

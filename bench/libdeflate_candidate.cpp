// libdeflate as a candidate of the inflate benchmark: it decodes whole buffers only, its best case.
#include "bench/inflatebench.h"

#include <libdeflate.h>

#include <memory>

void AddLibdeflate(const std::vector<MEMBER> &members, uint32_t largest, std::vector<BENCHCANDIDATE> *candidates) {
  auto out = std::make_shared<std::vector<uint8_t>>(largest);
  candidates->push_back({"libdeflate (whole buffer)", [&members, out] {
                           libdeflate_decompressor *d = libdeflate_alloc_decompressor();
                           for (const MEMBER &m : members)
                             libdeflate_deflate_decompress(d, m.packed.data(), m.packed.size(), out->data(), m.size,
                                                           nullptr);
                           libdeflate_free_decompressor(d);
                         }});
}

// libdeflate as a candidate of the inflate benchmark: it decodes whole buffers only, its best case.
// It is measured twice: reading each member's compressed data into its input buffer first, as ours
// and zlib are charged, and decoding it where it lies in memory.
#include "bench/inflatebench.h"

#include <libdeflate.h>

#include <memory>

void AddLibdeflate(const std::vector<MEMBER> &members, uint32_t largest, size_t largestPacked,
                   std::vector<BENCHCANDIDATE> *candidates) {
  auto out = std::make_shared<std::vector<uint8_t>>(largest);
  auto input = std::make_shared<std::vector<uint8_t>>(largestPacked);
  candidates->push_back({"libdeflate (whole buffer)", [&members, out, input] {
                           libdeflate_decompressor *d = libdeflate_alloc_decompressor();
                           for (const MEMBER &m : members)
                             libdeflate_deflate_decompress(d, ReadPacked(m, input.get()), m.packed.size(), out->data(),
                                                           m.size, nullptr);
                           libdeflate_free_decompressor(d);
                         }});
  candidates->push_back({"libdeflate (input in place)", [&members, out] {
                           libdeflate_decompressor *d = libdeflate_alloc_decompressor();
                           for (const MEMBER &m : members)
                             libdeflate_deflate_decompress(d, m.packed.data(), m.packed.size(), out->data(), m.size,
                                                           nullptr);
                           libdeflate_free_decompressor(d);
                         }});
}

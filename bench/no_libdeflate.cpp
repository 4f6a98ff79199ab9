// The inflate benchmark where no libdeflate is built for the target (the 32-bit Windows program):
// zlib is the only decoder compared with ours.
#include "bench/inflatebench.h"

void AddLibdeflate(const std::vector<MEMBER> &, uint32_t, size_t, std::vector<BENCHCANDIDATE> *) {}

// What the inflate benchmark's parts share: the corpus members and the decoders it compares with ours.
#pragma once

#include <stdint.h>

#include <functional>
#include <vector>

struct MEMBER {
  uint32_t size;
  uint32_t crc;
  std::vector<uint8_t> packed;
};

struct BENCHCANDIDATE {
  const char *name;
  std::function<void()> run;
};

// Adds libdeflate to the candidates where it is built for the target; largest is the biggest
// member's size. The members must outlive the candidates.
void AddLibdeflate(const std::vector<MEMBER> &members, uint32_t largest, std::vector<BENCHCANDIDATE> *candidates);

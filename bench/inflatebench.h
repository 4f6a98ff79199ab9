// What the inflate benchmark's parts share: the corpus members and the decoders it compares with ours.
#pragma once

#include <stdint.h>

#include <cstring>
#include <functional>
#include <vector>

struct MEMBER {
  uint32_t size;
  uint32_t crc;
  std::vector<uint8_t> packed;
};

// Reads a member's compressed data into the input buffer of a decoder that takes it from
// memory, as such a decoder's caller must first read it from the archive; our decoder's source
// copies it into the decoder's buffer the same way. The buffer must hold the largest member.
inline const uint8_t *ReadPacked(const MEMBER &member, std::vector<uint8_t> *input) {
  memcpy(input->data(), member.packed.data(), member.packed.size());
  return input->data();
}

struct BENCHCANDIDATE {
  const char *name;
  std::function<void()> run;
};

// Adds libdeflate to the candidates where it is built for the target; largest is the biggest
// member's size, largestPacked its biggest compressed size. The members must outlive the candidates.
void AddLibdeflate(const std::vector<MEMBER> &members, uint32_t largest, size_t largestPacked,
                   std::vector<BENCHCANDIDATE> *candidates);

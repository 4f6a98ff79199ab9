// CRC-32 against published check values, a bit-at-a-time reference, and split updates.
#include "unzip/crc32.h"

#include <gtest/gtest.h>

#include <string.h>

#include <vector>

struct CRC_CASE {
  const char *text;
  uint32_t crc;
};

// Check values of the ISO 3309 / ITU-T V.42 CRC-32.
static const CRC_CASE CRC_CASES[] = {
    {"", 0x00000000},
    {"a", 0xE8B7BE43},
    {"123456789", 0xCBF43926},
    {"The quick brown fox jumps over the lazy dog", 0x414FA339},
};

class CRC32_KNOWN : public testing::TestWithParam<CRC_CASE> {};

TEST_P(CRC32_KNOWN, MatchesTheCheckValue) {
  EXPECT_EQ(Crc32Update(0, GetParam().text, strlen(GetParam().text)), GetParam().crc);
}

INSTANTIATE_TEST_SUITE_P(CHECKVALUES, CRC32_KNOWN, testing::ValuesIn(CRC_CASES));

TEST(CRC32, NullDataOfSizeZeroKeepsTheCrc) { EXPECT_EQ(Crc32Update(0x12345678, nullptr, 0), 0x12345678u); }

// The definition: shift each bit through the register, polynomial 0xEDB88320 reflected.
static uint32_t BitwiseCrc(const std::vector<uint8_t> &data) {
  uint32_t crc = 0xFFFFFFFF;
  for (uint8_t byte : data) {
    crc ^= byte;
    for (int i = 0; i < 8; i++)
      crc = crc & 1 ? crc >> 1 ^ 0xEDB88320 : crc >> 1;
  }
  return ~crc;
}

static std::vector<uint8_t> Noise(size_t size, uint32_t seed) {
  std::vector<uint8_t> data(size);
  for (uint8_t &b : data) {
    seed = seed * 1103515245 + 12345;
    b = (uint8_t)(seed >> 16);
  }
  return data;
}

// Sizes around the 16- and 64-byte blocks of the fast paths, and misaligned starts.
TEST(CRC32, AgreesWithTheBitwiseDefinition) {
  std::vector<uint8_t> data = Noise(5000, 7);
  for (size_t size : {1, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 1000, 4099}) {
    for (size_t offset : {0, 1, 3}) {
      std::vector<uint8_t> part(data.begin() + offset, data.begin() + offset + size);
      EXPECT_EQ(Crc32Update(0, data.data() + offset, size), BitwiseCrc(part)) << size << "+" << offset;
    }
  }
}

TEST(CRC32, SplitUpdatesEqualOneUpdate) {
  std::vector<uint8_t> data = Noise(300, 11);
  uint32_t whole = Crc32Update(0, data.data(), data.size());
  for (size_t split = 0; split <= data.size(); split++) {
    uint32_t first = Crc32Update(0, data.data(), split);
    EXPECT_EQ(Crc32Update(first, data.data() + split, data.size() - split), whole) << split;
  }
}

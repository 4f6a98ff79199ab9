// Prefix code tables: which code length sets are accepted, and that lookups give the
// canonical (or inverted) code's symbols, also through subtables.
#include "unzip/huffman.h"

#include <gtest/gtest.h>

#include <vector>

struct HUFF_CASE {
  const char *name;
  std::vector<uint8_t> lengths;
  HUFF_BUILD expected;
};

static const HUFF_CASE HUFF_CASES[] = {
    {"Complete", {1, 2, 3, 3}, HUFF_COMPLETE}, {"SingleOneBitCode", {0, 1, 0}, HUFF_SINGLE},
    {"NoCodes", {0, 0, 0}, HUFF_EMPTY},        {"NoSymbols", {}, HUFF_EMPTY},
    {"Oversubscribed", {1, 1, 1}, HUFF_BAD},   {"Incomplete", {1, 2, 0}, HUFF_BAD},
    {"SingleTwoBitCode", {2, 0}, HUFF_BAD},    {"LengthOver16", {1, 17}, HUFF_BAD},
};

class HUFF_BUILDS : public testing::TestWithParam<HUFF_CASE> {};

TEST_P(HUFF_BUILDS, Accepts) {
  uint32_t table[HuffTableSize(4, 4, HUFF_MAXBITS)];
  const HUFF_CASE &c = GetParam();
  HUFF_CODE code = {c.lengths.data(), (unsigned)c.lengths.size(), nullptr, false};
  EXPECT_EQ(HuffBuild(table, sizeof table / sizeof table[0], 4, code), c.expected);
}

INSTANTIATE_TEST_SUITE_P(LENGTHS, HUFF_BUILDS, testing::ValuesIn(HUFF_CASES),
                         [](const testing::TestParamInfo<HUFF_CASE> &info) { return info.param.name; });

// Decodes the symbol whose code (most significant bit first) is given.
static uint32_t Lookup(const uint32_t *table, unsigned mainBits, uint32_t code, unsigned length, unsigned *used) {
  uint64_t bits = 0;
  for (unsigned i = 0; i < length; i++)
    bits |= (uint64_t)(code >> (length - 1 - i) & 1) << i;
  unsigned count = 64, start = count;
  uint32_t entry = HuffDecode(table, mainBits, bits, count);
  *used = start - count;
  return entry;
}

// Lengths 1, 2, 3, ..., 15, 15: canonical codes 0, 10, 110, ..., 1...10, 1...11.
TEST(HUFFMAN, LongCodesDecodeThroughSubtables) {
  std::vector<uint8_t> lengths;
  for (unsigned l = 1; l <= 15; l++)
    lengths.push_back((uint8_t)l);
  lengths.push_back(15);
  for (bool inverted : {false, true}) {
    uint32_t table[HuffTableSize(16, 5, 15)];
    HUFF_CODE code = {lengths.data(), (unsigned)lengths.size(), nullptr, inverted};
    ASSERT_EQ(HuffBuild(table, sizeof table / sizeof table[0], 5, code), HUFF_COMPLETE);
    for (unsigned s = 0; s < lengths.size(); s++) {
      unsigned length = lengths[s];
      uint32_t canonical = s < 15 ? ((1u << length) - 2) : (1u << 15) - 1;
      uint32_t sent = inverted ? ~canonical & ((1u << length) - 1) : canonical;
      unsigned used;
      uint32_t entry = Lookup(table, 5, sent, length, &used);
      EXPECT_EQ(entry >> HUFF_VALUESHIFT, s) << "inverted " << inverted;
      EXPECT_EQ(used, length) << "symbol " << s;
    }
  }
}

TEST(HUFFMAN, SingleCodeLeavesTheOtherBitInvalid) {
  const uint8_t lengths[] = {0, 0, 1};
  uint32_t table[1 << 3];
  HUFF_CODE code = {lengths, 3, nullptr, false};
  ASSERT_EQ(HuffBuild(table, 1 << 3, 3, code), HUFF_SINGLE);
  unsigned used;
  EXPECT_EQ(Lookup(table, 3, 0, 1, &used) >> HUFF_VALUESHIFT, 2u);
  EXPECT_TRUE(Lookup(table, 3, 1, 1, &used) & HUFF_INVALID);
}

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

// Spread extra bits: a code whose extra bits fit in the main table gets one entry per value of
// them, holding the value with them added; one whose extra bits do not fit is marked. Either way
// the entry decodes to the value plus the extra bits.
TEST(HUFFMAN, SpreadsExtraBitsThatFitInTheMainTable) {
  const uint8_t lengths[] = {1, 2, 3, 3}; // codes 0, 10, 110, 111
  const uint32_t entries[] = {HuffEntry(100, 2, 0), HuffEntry(200, 3, 0), HuffEntry(7, 0, 0), HuffEntry(300, 1, 0)};
  struct {
    unsigned symbol, code, length, extraBits;
    bool marked;
  } cases[] = {{0, 0, 1, 2, false}, {1, 2, 2, 3, true}, {2, 6, 3, 0, false}, {3, 7, 3, 1, false}};
  uint32_t table[HuffTableSize(4, 4, 15)];
  HUFF_CODE code = {lengths, 4, entries, false, true};
  ASSERT_EQ(HuffBuild(table, sizeof table / sizeof table[0], 4, code), HUFF_COMPLETE);
  for (const auto &c : cases) {
    for (unsigned extra = 0; extra < 1u << c.extraBits; extra++) {
      uint64_t bits = 0;
      for (unsigned i = 0; i < c.length; i++)
        bits |= (uint64_t)(c.code >> (c.length - 1 - i) & 1) << i;
      bits |= (uint64_t)extra << c.length;
      uint32_t entry = table[bits & 15];
      unsigned count = 64;
      EXPECT_EQ((entry & HUFF_EXTRA) != 0, c.marked) << "symbol " << c.symbol;
      EXPECT_EQ(HuffConsume(entry, bits, count), (entries[c.symbol] >> HUFF_VALUESHIFT) + extra)
          << "symbol " << c.symbol << ", extra " << extra;
      EXPECT_EQ(64 - count, c.length + c.extraBits) << "symbol " << c.symbol;
      if (!c.marked) {
        EXPECT_EQ(entry >> HUFF_VALUESHIFT, (entries[c.symbol] >> HUFF_VALUESHIFT) + extra) << "symbol " << c.symbol;
      }
    }
  }
}

// Unshrink: hand-built code sequences pin the table rules (new codes, the pending code,
// growing the code size, partial clearing) and the results of broken streams.
#include "testdecode.h"
#include "unzip/unshrink.h"

#include <gtest/gtest.h>

struct UNSHRINK_CASE {
  const char *name;
  std::vector<uint8_t> (*stream)();
  uint64_t declared;
  DECODE_RESULT expected;
  const char *output; // checked when the result is DECODE_OK
};

static const UNSHRINK_CASE UNSHRINK_CASES[] = {
    {"NewCodesFrom257",
     [] {
       // 'a' 'b' 257 ("ab", added after 'b') 258 ("ba", added after 257)
       return BITWRITER().Bits('a', 9).Bits('b', 9).Bits(257, 9).Bits(258, 9).Bytes();
     },
     6, DECODE_OK, "ababba"},
    {"PendingCodeIsPreviousPlusItsFirstByte",
     [] {
       // 'a' 'b' 257 ("ab"), then 259 before it exists: "ab" + 'a'
       return BITWRITER().Bits('a', 9).Bits('b', 9).Bits(257, 9).Bits(259, 9).Bytes();
     },
     7, DECODE_OK, "abababa"},
    {"GrowToTenBits",
     [] {
       // 'x', 256 1 (grow), then 10-bit codes 'y' and 257 ("xy")
       return BITWRITER().Bits('x', 9).Bits(256, 9).Bits(1, 9).Bits('y', 10).Bits(257, 10).Bytes();
     },
     4, DECODE_OK, "xyxy"},
    {"PartialClearFreesLeavesLowestFirst",
     [] {
       // 'a' 'b' (257 = "ab", a leaf), 256 2 (clear: 257 free), 'c' (257 = "bc"), 257
       return BITWRITER().Bits('a', 9).Bits('b', 9).Bits(256, 9).Bits(2, 9).Bits('c', 9).Bits(257, 9).Bytes();
     },
     5, DECODE_OK, "abcbc"},
    {"PartialClearKeepsCodesWithChildren",
     [] {
       // 'a' 'b' 'c' 257 'd': 257 "ab", 258 "bc", 259 "ca", 260 "abd"
       // 256 2: 257 has a child (260) and stays; 258, 259, 260 are freed
       // 'e' 257 258: 258 "de" (lowest free), 259 "ea", then 258 is "de"
       return BITWRITER()
           .Bits('a', 9)
           .Bits('b', 9)
           .Bits('c', 9)
           .Bits(257, 9)
           .Bits('d', 9)
           .Bits(256, 9)
           .Bits(2, 9)
           .Bits('e', 9)
           .Bits(257, 9)
           .Bits(258, 9)
           .Bytes();
     },
     11, DECODE_OK, "abcabdeabde"},
    {"FirstCodeNotAByte", [] { return BITWRITER().Bits(257, 9).Bytes(); }, 10, DECODE_BAD_DATA, ""},
    {"CodeNotInTheTable", [] { return BITWRITER().Bits('a', 9).Bits('b', 9).Bits(300, 9).Bytes(); }, 10,
     DECODE_BAD_DATA, ""},
    {"UnknownControlCode", [] { return BITWRITER().Bits('a', 9).Bits(256, 9).Bits(3, 9).Bytes(); }, 10, DECODE_BAD_DATA,
     ""},
    {"GrowPast13Bits",
     [] {
       BITWRITER w;
       for (unsigned bits = 9; bits <= 13; bits++)
         w.Bits(256, bits).Bits(1, bits);
       return w.Bytes();
     },
     10, DECODE_BAD_DATA, ""},
    {"ControlCodeCutShort", [] { return BITWRITER().Bits('a', 9).Bits(256, 9).Bytes(); }, 10, DECODE_INPUT_SHORT, ""},
    {"WholeByteOfACodeLeft",
     [] {
       BITWRITER w;
       for (unsigned bits = 9; bits < 12; bits++)
         w.Bits(256, bits).Bits(1, bits);            // 60 bits: grow to 12-bit codes
       return w.Bits('a', 12).Bits(0x55, 8).Bytes(); // 72 bits end on a byte; 8 bits of a code
     },
     10, DECODE_INPUT_SHORT, ""},
    {"MoreThanDeclared", [] { return BITWRITER().Bits('a', 9).Bits('b', 9).Bits(257, 9).Bytes(); }, 3,
     DECODE_OUTPUT_OVERRUN, ""},
    {"EmptyInput", [] { return std::vector<uint8_t>(); }, 0, DECODE_OK, ""},
};

class UNSHRINK : public testing::TestWithParam<UNSHRINK_CASE> {};

TEST_P(UNSHRINK, GivesItsResult) {
  const UNSHRINK_CASE &c = GetParam();
  for (size_t piece : {SIZE_MAX, (size_t)1}) {
    DECODED d = RunDecoder(Unshrink, c.stream(), c.declared, piece);
    EXPECT_EQ(d.result, c.expected) << DecodeResultName(d.result);
    if (c.expected == DECODE_OK) {
      EXPECT_EQ(std::string(d.out.begin(), d.out.end()), c.output);
    }
    EXPECT_LE(d.out.size(), c.declared);
  }
}

INSTANTIATE_TEST_SUITE_P(STREAMS, UNSHRINK, testing::ValuesIn(UNSHRINK_CASES),
                         [](const testing::TestParamInfo<UNSHRINK_CASE> &info) { return info.param.name; });

TEST(UNSHRINK, SinkFailureStopsTheDecoder) {
  BITWRITER w;
  w.Bits('a', 9).Bits('a', 9);
  // Codes 257, 258, ... spell ever longer runs of 'a' (each one pending when read).
  for (unsigned code = 257; code < 511; code++)
    w.Bits(code, 9);
  DECODED d = RunDecoder(Unshrink, w.Bytes(), 1 << 20, SIZE_MAX, 1000);
  EXPECT_EQ(d.result, DECODE_WRITE_FAILED);
}

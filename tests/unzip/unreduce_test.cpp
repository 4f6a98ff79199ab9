// Unreduce: hand-built streams pin the follower-set coding, the repeat coding for each
// factor, and the results of broken streams.
#include "testdecode.h"
#include "unzip/unreduce.h"

#include <gtest/gtest.h>

#include <map>

// Writes the follower sets, byte 255 first: 6-bit size, then 8 bits per follower.
static BITWRITER FollowerSets(const std::map<int, std::string> &sets) {
  BITWRITER w;
  for (int byte = 255; byte >= 0; byte--) {
    std::string set = sets.count(byte) ? sets.at(byte) : "";
    w.Bits((uint32_t)set.size(), 6);
    for (char c : set)
      w.Byte((uint8_t)c);
  }
  return w;
}

struct UNREDUCE_CASE {
  const char *name;
  unsigned factor;
  std::vector<uint8_t> (*stream)();
  uint64_t declared;
  DECODE_RESULT expected;
  std::vector<uint8_t> output; // checked when the result is DECODE_OK
};

static const UNREDUCE_CASE UNREDUCE_CASES[] = {
    {"PlainBytesWithEmptySets", 1, [] { return FollowerSets({}).Byte('h').Byte('i').Bytes(); }, 2, DECODE_OK,
     Bytes("hi")},
    {"FollowerOfASetOfOneTakesOneIndexBit", 1,
     [] {
       // 'a' has the set {'b'}: after 'a', bit 0 and a 1-bit index 0 give 'b', bit 1 and
       // 8 bits a byte as it is; 'b' has no set, so 8 bits follow it at once
       return FollowerSets({{'a', "b"}}).Byte('a').Bits(0, 1).Bits(0, 1).Byte('a').Bits(1, 1).Byte('c').Bytes();
     },
     4, DECODE_OK, Bytes("abac")},
    {"FollowerIndexOfFiveBits", 1,
     [] {
       // the set of byte 0 (the start) has 17 members: indexes take 5 bits
       return FollowerSets({{0, "ABCDEFGHIJKLMNOPQ"}}).Bits(0, 1).Bits(16, 5).Bytes();
     },
     1, DECODE_OK, Bytes("Q")},
    {"DleZeroIsTheByte144",
     2,
     [] { return FollowerSets({}).Byte(144).Byte(0).Byte('x').Bytes(); },
     2,
     DECODE_OK,
     {144, 'x'}},
    {"RepeatFactor1", 1,
     [] {
       // DLE, V = 0x82: length 2 + 3, distance high bit 1; C = 2: distance 256 + 2 + 1
       BITWRITER w = FollowerSets({});
       for (char c : std::string("abc"))
         w.Byte((uint8_t)c);
       return w.Byte(144).Byte(0x02).Byte(2).Bytes();
     },
     8, DECODE_OK, Bytes("abcabcab")},
    {"RepeatWithLongLengthFactor4", 4,
     [] {
       // DLE, V = 0x0F: low 4 bits all ones, so a length byte follows (200): 15 + 200 + 3
       return FollowerSets({}).Byte('z').Byte(144).Byte(0x0F).Byte(200).Byte(0).Bytes();
     },
     219, DECODE_OK, std::vector<uint8_t>(219, 'z')},
    {"RepeatBeforeTheFirstByteReadsZeros",
     3,
     [] {
       // DLE, V = 0x21: length 1 + 3, distance high bits 1; C = 0: distance 257
       return FollowerSets({}).Byte(144).Byte(0x21).Byte(0).Bytes();
     },
     4,
     DECODE_OK,
     {0, 0, 0, 0}},
    {"SetLargerThan32",
     1,
     [] {
       return FollowerSets({{255, std::string(33, 'x')}}).Bytes();
     },
     1,
     DECODE_BAD_DATA,
     {}},
    {"IndexOutsideTheSet",
     1,
     [] {
       return FollowerSets({{0, "ABC"}}).Bits(0, 1).Bits(3, 2).Bytes();
     }, // 2-bit index 3 of 3
     1,
     DECODE_BAD_DATA,
     {}},
    {"FactorZero", 0, [] { return FollowerSets({}).Byte('a').Bytes(); }, 1, DECODE_BAD_DATA, {}},
    {"FactorFive", 5, [] { return FollowerSets({}).Byte('a').Bytes(); }, 1, DECODE_BAD_DATA, {}},
    {"SetsCutShort", 1, [] { return std::vector<uint8_t>(100, 0); }, 1, DECODE_INPUT_SHORT, {}},
    {"DataCutShort", 1, [] { return FollowerSets({}).Byte('a').Bytes(); }, 2, DECODE_INPUT_SHORT, {}},
    {"SpareByteAfterTheData", 1, [] { return FollowerSets({}).Byte('a').Byte(0).Bytes(); }, 1, DECODE_INPUT_LEFT, {}},
    {"RepeatPastTheDeclaredSize",
     1,
     [] { return FollowerSets({}).Byte('a').Byte(144).Byte(0x05).Byte(0).Bytes(); },
     5,
     DECODE_OUTPUT_OVERRUN,
     {}},
};

class UNREDUCE : public testing::TestWithParam<UNREDUCE_CASE> {};

TEST_P(UNREDUCE, GivesItsResult) {
  const UNREDUCE_CASE &c = GetParam();
  DECODER_CALL decode = [&c](const DECODE_STREAMS &s) { return Unreduce(s, c.factor); };
  for (size_t piece : {SIZE_MAX, (size_t)1}) {
    DECODED d = RunDecoder(decode, c.stream(), c.declared, piece);
    EXPECT_EQ(d.result, c.expected) << DecodeResultName(d.result);
    if (c.expected == DECODE_OK) {
      EXPECT_EQ(d.out, c.output);
    }
    EXPECT_LE(d.out.size(), c.declared);
  }
}

INSTANTIATE_TEST_SUITE_P(STREAMS, UNREDUCE, testing::ValuesIn(UNREDUCE_CASES),
                         [](const testing::TestParamInfo<UNREDUCE_CASE> &info) { return info.param.name; });

TEST(UNREDUCE, SinkFailureStopsTheDecoder) {
  BITWRITER w = FollowerSets({});
  w.Byte('q');
  for (int i = 0; i < 1000; i++)
    w.Byte(144).Byte(0x7F).Byte(255).Byte(0); // repeat 127 + 255 + 3 bytes at distance 1
  DECODED d = RunDecoder([](const DECODE_STREAMS &s) { return Unreduce(s, 1); }, w.Bytes(), 385001, SIZE_MAX, 100000);
  EXPECT_EQ(d.result, DECODE_WRITE_FAILED);
}

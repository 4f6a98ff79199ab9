// Inflate: round trips through a test encoder, zlib's streams, exact boundaries, and the
// result every kind of broken stream must give.
#include "deflate_fixtures.h"
#include "deflatewriter.h"
#include "testdecode.h"
#include "unzip/inflate.h"

#include <gtest/gtest.h>

#include <map>

// Source piece sizes: whole reads take the fast loop, 1-byte reads the careful path.
static const size_t INFLATE_PIECES[] = {SIZE_MAX, 1, 13};

// Runs the decoder once per source piece size, with the declared output size equal to the expected
// length; each run must end DECODE_OK with exactly the expected bytes, so a decoder that only
// works when the whole input arrives in one read fails here.
static void ExpectInflates(const std::vector<uint8_t> &stream, const std::vector<uint8_t> &expected) {
  for (size_t piece : INFLATE_PIECES) {
    DECODED d = RunDecoder(Inflate, stream, expected.size(), piece);
    EXPECT_EQ(d.result, DECODE_OK) << DecodeResultName(d.result) << ", piece " << piece;
    // EXPECT_TRUE on == keeps a failure from printing both vectors, which can hold hundreds of
    // thousands of bytes; the message gives the two sizes instead.
    EXPECT_TRUE(d.out == expected) << "piece " << piece << ": " << d.out.size() << " of " << expected.size();
  }
}

// ---- Round trips ----

struct ROUNDTRIP_CASE {
  const char *name;
  // Called once in each test to build that test's input, so the cases table holds only function
  // pointers.
  std::vector<uint8_t> (*data)();
};

// Starts with period bytes of test text, then appends, up to 100000 bytes, the byte period places
// back. With period 2 and first bytes x y, the data is x y x y x y ...
static std::vector<uint8_t> Periodic(size_t period) {
  std::vector<uint8_t> data = TestText(period, 9);
  while (data.size() < 100000)
    data.push_back(data[data.size() - period]);
  return data;
}

// The Periodic cases make matches whose distance is shorter than their length, so the copy reads
// bytes it has just written. LongRun does the same at distance 1.
static const ROUNDTRIP_CASE ROUNDTRIP_CASES[] = {
    {"Empty", [] { return std::vector<uint8_t>(); }},
    {"OneByte", [] { return Bytes("x"); }},
    {"Text", [] { return TestText(200000, 5); }},
    {"Noise", [] { return Noise(150000, 3); }},
    {"LongRun", [] { return std::vector<uint8_t>(300000, 'r'); }},
    {"Period2", [] { return Periodic(2); }},
    {"Period7", [] { return Periodic(7); }},
    {"Period8", [] { return Periodic(8); }},
    {"Period9", [] { return Periodic(9); }},
};

class INFLATE_ROUNDTRIP : public testing::TestWithParam<ROUNDTRIP_CASE> {};

TEST_P(INFLATE_ROUNDTRIP, StoredBlocks) {
  std::vector<uint8_t> data = GetParam().data();
  // One final stored block holding the data as it is.
  ExpectInflates(DEFLATEWRITER().Stored(data, true).Bytes(), data);
}

TEST_P(INFLATE_ROUNDTRIP, FixedBlock) {
  std::vector<uint8_t> data = GetParam().data();
  // Greedy tokens in one final block that uses the fixed codes.
  ExpectInflates(DEFLATEWRITER().Fixed(GreedyTokens(data), true).Bytes(), data);
}

// A fixed block, then the same data stored, then fixed again: matches reach across blocks.
TEST_P(INFLATE_ROUNDTRIP, MixedBlocks) {
  std::vector<uint8_t> data = GetParam().data();
  std::vector<DEFLATE_TOKEN> tokens = GreedyTokens(data);
  // Only the last block is marked final. The second fixed block's matches can reach back into the
  // stored block and the first fixed block, which hold the same bytes.
  std::vector<uint8_t> stream = DEFLATEWRITER().Fixed(tokens, false).Stored(data, false).Fixed(tokens, true).Bytes();
  std::vector<uint8_t> expected = data;
  // Two more copies, so the expected output is the data three times.
  for (int i = 0; i < 2; i++)
    expected.insert(expected.end(), data.begin(), data.end());
  ExpectInflates(stream, expected);
}

INSTANTIATE_TEST_SUITE_P(DATA, INFLATE_ROUNDTRIP, testing::ValuesIn(ROUNDTRIP_CASES),
                         [](const testing::TestParamInfo<ROUNDTRIP_CASE> &info) { return info.param.name; });

class INFLATE_ZLIB : public testing::TestWithParam<DEFLATE_FIXTURE> {};

TEST_P(INFLATE_ZLIB, DynamicBlocks) {
  // Each fixture's stream must expand to TestText with the fixture's size and seed.
  ExpectInflates(GetParam().stream, TestText(GetParam().textSize, GetParam().seed));
}

INSTANTIATE_TEST_SUITE_P(STREAMS, INFLATE_ZLIB, testing::ValuesIn(DEFLATE_FIXTURES),
                         [](const testing::TestParamInfo<DEFLATE_FIXTURE> &info) { return info.param.name; });

// ---- Boundaries ----

TEST(INFLATE, MatchesOfEveryLengthCodeBoundary) {
  // Each pair of neighbours sits on either side of a boundary between two deflate length symbols.
  // 3 and 258 are the shortest and longest matches.
  for (unsigned length : {3, 4, 10, 11, 12, 18, 19, 34, 35, 114, 115, 130, 131, 226, 227, 257, 258}) {
    std::vector<DEFLATE_TOKEN> tokens;
    for (char c : std::string("abcdefghij"))
      tokens.push_back(Literal((uint8_t)c));
    // Distance 10 copies from the first literal. Any length above 10 overlaps its own output.
    tokens.push_back(Match(length, 10));
    SCOPED_TRACE(length);
    // Expand gives the bytes these tokens must decode to.
    ExpectInflates(DEFLATEWRITER().Fixed(tokens, true).Bytes(), Expand(tokens));
  }
}

TEST(INFLATE, MatchReachesBackTheWholeWindow) {
  std::vector<DEFLATE_TOKEN> tokens;
  // Noise makes every byte of the window unlikely to repeat nearby, so copying from a wrong
  // distance shows up in the output.
  for (uint8_t b : Noise(32768, 21))
    tokens.push_back(Literal(b));
  // After 32768 literals the output holds 32768 bytes, so distance 32768 starts at byte 0, the
  // first one written.
  tokens.push_back(Match(258, 32768));
  // The output now holds 32768 + 258 = 33026 bytes, so this copy starts at byte 33026 - 32768 =
  // 258.
  tokens.push_back(Match(3, 32768));
  ExpectInflates(DEFLATEWRITER().Fixed(tokens, true).Bytes(), Expand(tokens));
}

TEST(INFLATE, MatchReachesBackToTheFirstByteOnly) {
  // Distances 1..4 after four literals all reach real output; 5 would not (below).
  std::vector<DEFLATE_TOKEN> tokens = {Literal('w'), Literal('x'), Literal('y'), Literal('z'), Match(9, 4)};
  // A copy of 9 bytes from 4 back repeats wxyz twice and then w, giving 4 + 9 = 13 bytes.
  ExpectInflates(DEFLATEWRITER().Fixed(tokens, true).Bytes(), Bytes("wxyzwxyzwxyzw"));
}

TEST(INFLATE, OutputExactlyTheDeclaredSizeIsComplete) {
  std::vector<uint8_t> data = TestText(70000, 8);
  // Declared size is exactly the data size; the guard page after the output buffer faults on any
  // write past it.
  DECODED d = RunDecoder(Inflate, DEFLATEWRITER().Fixed(GreedyTokens(data), true).Bytes(), data.size());
  EXPECT_EQ(d.result, DECODE_OK);
  EXPECT_EQ(d.out, data);
}

TEST(INFLATE, SinkGetsChunksOfAtMost64K) {
  std::vector<uint8_t> data = TestText(500000, 6);
  DECODED d = RunDecoder(Inflate, DEFLATEWRITER().Fixed(GreedyTokens(data), true).Bytes(), data.size());
  EXPECT_EQ(d.result, DECODE_OK);
  // 500000 bytes of output need several writes; none may pass 65536 bytes.
  EXPECT_LE(d.largestWrite, 65536u);
  EXPECT_EQ(d.out, data);
}

// ---- Broken streams ----

// Writes a dynamic block header with HLIT, HDIST and the code length code given as
// {symbol, length} pairs; HCLEN covers the last symbol (in storage order) with a length.
static BITWRITER &DynamicHeader(BITWRITER &w, unsigned literals, unsigned distances,
                                const std::map<unsigned, unsigned> &precode) {
  // The deflate storage order of the code length code lengths.
  static const unsigned order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  // HCLEN stores the count minus 4, so at least 4 lengths are always written.
  unsigned stored = 4;
  for (unsigned i = 0; i < 19; i++)
    if (precode.count(order[i]))
      stored = std::max(stored, i + 1);
  w.Bits(1, 1).Bits(2, 2);                                              // BFINAL, BTYPE 10
  // Each count is stored minus its bias: 257 for HLIT, 1 for HDIST, 4 for HCLEN.
  w.Bits(literals - 257, 5).Bits(distances - 1, 5).Bits(stored - 4, 4); // HLIT, HDIST, HCLEN
  for (unsigned i = 0; i < stored; i++)
    w.Bits(precode.count(order[i]) ? precode.at(order[i]) : 0, 3); // code length code lengths
  return w;
}

struct BROKEN_CASE {
  const char *name;
  std::vector<uint8_t> (*stream)();
  // The declared output size handed to the decoder; the output must never exceed it.
  uint64_t declared;
  DECODE_RESULT expected;
};

static const BROKEN_CASE BROKEN_CASES[] = {
    {"EmptyInput", [] { return std::vector<uint8_t>(); }, 10, DECODE_INPUT_SHORT},
    {"BlockType3", [] { return BITWRITER().Bits(1, 1).Bits(3, 2).Bytes(); }, // BFINAL, BTYPE 11
     10, DECODE_BAD_DATA},
    {"StoredLengthCheckWrong",
     [] {
       // LEN and NLEN both 5 instead of NLEN being the complement of LEN. Five data bytes follow,
       // so the only fault is the check.
       return BITWRITER()
           .Bits(1, 1)
           .Bits(0, 2)
           .Align() // BFINAL, BTYPE 00
           .Bits(5, 16)
           .Bits(5, 16) // LEN 5, NLEN not its complement
           .Bits(0x68676665, 32)
           .Byte(0x69)
           .Bytes();
     },
     10, DECODE_BAD_DATA},
    {"StoredCutShort",
     [] {
       return BITWRITER()
           .Bits(1, 1)
           .Bits(0, 2)
           .Align() // BFINAL, BTYPE 00
           .Bits(10, 16)
           .Bits(~10u & 0xFFFF, 16) // LEN 10, NLEN
           .Bits(0x64636261, 32)
           .Bytes(); // only 4 of the 10 bytes
     },
     10, DECODE_INPUT_SHORT},
    {"StoredLongerThanDeclared", [] { return DEFLATEWRITER().Stored(Bytes("0123456789"), true).Bytes(); }, 9,
     DECODE_OUTPUT_OVERRUN},
    {"StoredThenSpareByte",
     [] {
       // Compressed size includes the extra zero byte after the final block, so input is left
       // over.
       std::vector<uint8_t> s = DEFLATEWRITER().Stored(Bytes("abc"), true).Bytes();
       s.push_back(0);
       return s;
     },
     3, DECODE_INPUT_LEFT},
    {"NoFinalBlock", [] { return DEFLATEWRITER().Stored(Bytes("abc"), false).Bytes(); }, 3, DECODE_INPUT_SHORT},
    // Regression: the zero bits that pad the last byte read as the 7-bit end-of-block code;
    // an end-of-block made partly of bits past the data is not an end.
    {"EndOfBlockFromPadding",
     [] {
       DEFLATEWRITER d;
       d.Writer().Bits(1, 1).Bits(1, 2); // BFINAL, BTYPE 01
       // The fixed code for 'a' takes 8 bits; with the 3 header bits that is 11, padded to 16. The
       // fixed end-of-block code is 7 zero bits, of which only 5 exist in the data.
       return d.Symbol('a').Bytes();     // 'a', then 5 zero bits of padding
     },
     10, DECODE_INPUT_SHORT},
    {"DistanceBeforeFirstByte",
     [] {
       // After two bytes, distance 3 reaches before the first byte. Expand would read zeros there,
       // but the decoder must reject it.
       return DEFLATEWRITER().Fixed({Literal('a'), Literal('b'), Match(3, 3)}, true).Bytes();
     },
     10, DECODE_BAD_DATA},
    {"MatchLongerThanDeclared",
     [] {
       // The match makes 11 bytes in all against 10 declared.
       return DEFLATEWRITER().Fixed({Literal('a'), Match(10, 1)}, true).Bytes();
     },
     10, DECODE_OUTPUT_OVERRUN},
    {"LiteralLengthSymbol286",
     [] {
       DEFLATEWRITER d;
       d.Writer().Bits(1, 1).Bits(1, 2); // BFINAL, BTYPE 01
       // Symbol 286 has a fixed code but no meaning, so it must be rejected.
       return d.Symbol(286).Symbol(256).Bytes();
     },
     10, DECODE_BAD_DATA},
    {"DistanceSymbol30",
     [] {
       DEFLATEWRITER d;
       d.Writer().Bits(1, 1).Bits(1, 2); // BFINAL, BTYPE 01
       // Length 3 is symbol 257 with no extra bits, so the distance code follows at once.
       d.Symbol('a').Symbol(257);        // 'a', length 3
       // Fixed distance codes are 5 bits long. 30 and 31 are outside the valid distances.
       d.Writer().Code(30, 5);           // distance symbol 30
       return d.Symbol(256).Bytes();
     },
     10, DECODE_BAD_DATA},
    {"MoreThan286LiteralLengthCodes",
     [] {
       BITWRITER w;
       // The code length code itself is complete (two 1-bit codes), so only the count of 287 can
       // be at fault; the stream ends right after the header.
       return DynamicHeader(w, 287, 1, {{0, 1}, {18, 1}}).Bytes();
     },
     10, DECODE_BAD_DATA},
    {"MoreThan30DistanceCodes",
     [] {
       BITWRITER w;
       return DynamicHeader(w, 257, 31, {{0, 1}, {18, 1}}).Bytes();
     },
     10, DECODE_BAD_DATA},
    {"OversubscribedCodeLengthCode",
     [] {
       BITWRITER w;
       return DynamicHeader(w, 257, 1, {{0, 1}, {8, 1}, {18, 1}}).Bytes(); // three 1-bit codes
     },
     10, DECODE_BAD_DATA},
    {"RepeatWithoutPreviousLength",
     [] {
       BITWRITER w;
       DynamicHeader(w, 257, 1, {{0, 1}, {16, 1}}); // codes: 0 -> '0', 16 -> '1'
       // Symbol 16 repeats the previous length, and none has been read yet. The 2 extra bits of 0
       // mean 3 repeats.
       return w.Code(1, 1).Bits(0, 2).Bytes();      // 16 first, repeat 3
     },
     10, DECODE_BAD_DATA},
    {"RepeatPastTheLastLength",
     [] {
       BITWRITER w;
       DynamicHeader(w, 257, 1, {{0, 1}, {18, 1}}); // codes: 0 -> '0', 18 -> '1'
       // Symbol 18 writes 11 + extra zeros: 11 + 127 = 138 of the 257 + 1 = 258 lengths.
       w.Code(1, 1).Bits(127, 7);                   // 138 zeros
       return w.Code(1, 1).Bits(127, 7).Bytes();    // 138 more, of 120 left
     },
     10, DECODE_BAD_DATA},
    {"NoEndOfBlockCode",
     [] {
       BITWRITER w;
       DynamicHeader(w, 257, 1, {{0, 1}, {18, 1}}); // codes: 0 -> '0', 18 -> '1'
       w.Code(1, 1).Bits(127, 7);                   // 138 zeros
       // 11 + 109 = 120 fills the lengths exactly. Symbol 256 then has length 0 and no code.
       return w.Code(1, 1).Bits(109, 7).Bytes();    // the other 120: every length is 0
     },
     10, DECODE_BAD_DATA},
    {"IncompleteLiteralLengthCode",
     [] {
       BITWRITER w;
       DynamicHeader(w, 257, 1, {{0, 1}, {2, 1}}); // codes: 0 -> '0', 2 -> '1'
       for (unsigned s = 0; s < 258; s++)
         w.Code(s == 'a' || s == 256, 1); // 'a' and end-of-block 2 bits: half the space
       return w.Bytes();
     },
     10, DECODE_BAD_DATA},
    {"OversubscribedLiteralLengthCode",
     [] {
       BITWRITER w;
       DynamicHeader(w, 257, 1, {{0, 1}, {1, 1}}); // codes: 0 -> '0', 1 -> '1'
       for (unsigned s = 0; s < 258; s++)
         w.Code(s == 'a' || s == 'b' || s == 256, 1); // three 1-bit codes
       return w.Bytes();
     },
     10, DECODE_BAD_DATA},
    {"EmptyDistanceCodeUsed",
     [] {
       BITWRITER w;
       DynamicHeader(w, 258, 1, {{0, 1}, {1, 1}}); // codes: 0 -> '0', 1 -> '1'
       for (unsigned s = 0; s < 259; s++)
         w.Code(s >= 256 && s < 258, 1); // 256 -> '0', 257 -> '1'; no distance codes
       return w.Code(1, 1).Bytes();      // length 3, then a distance cannot decode
     },
     10, DECODE_BAD_DATA},
    {"DynamicHeaderCutShort",
     [] { return BITWRITER().Bits(1, 1).Bits(2, 2).Bits(0, 5).Bytes(); }, // BFINAL, BTYPE 10, HLIT
     10, DECODE_INPUT_SHORT},
};

class INFLATE_BROKEN : public testing::TestWithParam<BROKEN_CASE> {};

TEST_P(INFLATE_BROKEN, GivesItsResult) {
  for (size_t piece : INFLATE_PIECES) {
    DECODED d = RunDecoder(Inflate, GetParam().stream(), GetParam().declared, piece);
    EXPECT_EQ(d.result, GetParam().expected) << DecodeResultName(d.result) << ", piece " << piece;
    // Whatever the fault, output never goes past the declared size.
    EXPECT_LE(d.out.size(), GetParam().declared);
  }
}

INSTANTIATE_TEST_SUITE_P(STREAMS, INFLATE_BROKEN, testing::ValuesIn(BROKEN_CASES),
                         [](const testing::TestParamInfo<BROKEN_CASE> &info) { return info.param.name; });

TEST(INFLATE, EmptyDistanceCodeIsFineWhenUnused) {
  BITWRITER w;
  DynamicHeader(w, 258, 1, {{0, 1}, {1, 1}});
  for (unsigned s = 0; s < 259; s++)
    w.Code(s >= 256 && s < 258, 1);
  // Ends the block at once, so the empty distance code is never used and the block must still be
  // accepted.
  w.Code(0, 1); // end-of-block
  DECODED d = RunDecoder(Inflate, w.Bytes(), 0);
  EXPECT_EQ(d.result, DECODE_OK);
  EXPECT_TRUE(d.out.empty());
}

// ---- Faults of the source and sink, in the middle of big data ----

TEST(INFLATE, OverrunKeepsTheOutputUpToTheDeclaredSize) {
  std::vector<uint8_t> data = TestText(300000, 12);
  std::vector<uint8_t> stream = DEFLATEWRITER().Fixed(GreedyTokens(data), true).Bytes();
  // One declared size far short of the data, and one just a byte short.
  for (uint64_t declared : {(uint64_t)100000, (uint64_t)data.size() - 1}) {
    DECODED d = RunDecoder(Inflate, stream, declared);
    EXPECT_EQ(d.result, DECODE_OUTPUT_OVERRUN);
    ASSERT_LE(d.out.size(), declared);
    // The decoder must stop within 300 bytes of the declared size, a bit more than one longest
    // match of 258.
    EXPECT_GT(d.out.size(), declared - 300);
    EXPECT_TRUE(std::equal(d.out.begin(), d.out.end(), data.begin()));
  }
}

// The fast loop's longest round: three literals and a match of 258, ending one byte past the
// declared size, at every alignment of the rounds; more compressed data follows, so that the fast
// loop is still running there.
TEST(INFLATE, OverrunByTheLongestRoundIsCaught) {
  for (unsigned lead = 0; lead < 16; lead++) {
    // lead extra literals shift where the literal-and-match round falls, across 16 alignments.
    std::vector<DEFLATE_TOKEN> tokens(lead + 3, Literal('a'));
    tokens.push_back(Match(258, 1));
    std::vector<uint8_t> stream =
        DEFLATEWRITER().Fixed(tokens, false).Stored(std::vector<uint8_t>(64, 'b'), true).Bytes();
    // For lead 0: 3 + 258 - 1 = 260 declared, while the block makes 261 bytes.
    uint64_t declared = lead + 3 + 258 - 1;
    DECODED d = RunDecoder(Inflate, stream, declared);
    EXPECT_EQ(d.result, DECODE_OUTPUT_OVERRUN) << "lead " << lead << ": " << DecodeResultName(d.result);
    ASSERT_LE(d.out.size(), declared) << "lead " << lead;
    // The stored 'b' bytes come after the overrun, so only 'a' may have been written.
    EXPECT_EQ(d.out, std::vector<uint8_t>(d.out.size(), 'a')) << "lead " << lead;
  }
}

TEST(INFLATE, SinkFailureStopsTheDecoder) {
  std::vector<uint8_t> data = TestText(300000, 13);
  std::vector<uint8_t> stream = DEFLATEWRITER().Fixed(GreedyTokens(data), true).Bytes();
  // The sink refuses the write that would pass 100000 bytes.
  DECODED d = RunDecoder(Inflate, stream, data.size(), SIZE_MAX, 100000);
  EXPECT_EQ(d.result, DECODE_WRITE_FAILED);
  EXPECT_LE(d.out.size(), 100000u);
}

// The same data in fixed blocks and in stored blocks, which bypass the input buffer when it is empty.
static std::vector<std::vector<uint8_t>> FixedAndStored(const std::vector<uint8_t> &data) {
  return {DEFLATEWRITER().Fixed(GreedyTokens(data), true).Bytes(), DEFLATEWRITER().Stored(data, true).Bytes()};
}

TEST(INFLATE, ReadFailureIsNotAShortInput) {
  std::vector<uint8_t> data = TestText(300000, 14);
  for (const std::vector<uint8_t> &stream : FixedAndStored(data)) {
    // Reads of at most 1000 bytes; the source fails every read once 20000 bytes have been handed
    // out.
    MEMSOURCE source(stream, 1000, 20000);
    MEMSINK sink;
    // Calls Inflate directly, without RunDecoder's guarded buffers, so this source can be used. A
    // failed read must not be reported as short input.
    EXPECT_EQ(Inflate({&source, stream.size(), &sink, data.size()}), DECODE_READ_FAILED);
    EXPECT_TRUE(std::equal(sink.out.begin(), sink.out.end(), data.begin()));
  }
}

TEST(INFLATE, ReadsNoMoreThanTheCompressedSize) {
  std::vector<uint8_t> data = TestText(100000, 15);
  for (const std::vector<uint8_t> &stream : FixedAndStored(data)) {
    std::vector<uint8_t> longer = stream;
    // 5000 extra bytes past the compressed size, which is passed as stream.size().
    longer.resize(stream.size() + 5000, 0xAA);
    MEMSOURCE source(longer);
    MEMSINK sink;
    EXPECT_EQ(Inflate({&source, stream.size(), &sink, data.size()}), DECODE_OK);
    // asked sums the bytes requested, not the bytes returned, so equality shows no request went
    // past the compressed size.
    EXPECT_EQ(source.asked, stream.size());
    EXPECT_EQ(sink.out, data);
  }
}

TEST(INFLATE, DataCutShortKeepsWhatCameBefore) {
  std::vector<uint8_t> data = TestText(200000, 16);
  for (const std::vector<uint8_t> &stream : FixedAndStored(data)) {
    for (size_t piece : INFLATE_PIECES) {
      // Keeps the first two thirds of the stream.
      std::vector<uint8_t> cut(stream.begin(), stream.begin() + stream.size() * 2 / 3);
      DECODED d = RunDecoder(Inflate, cut, data.size(), piece);
      EXPECT_EQ(d.result, DECODE_INPUT_SHORT) << DecodeResultName(d.result) << ", piece " << piece;
      // More than half of the output must have come out before the cut was noticed, and it must
      // match the start of the data.
      EXPECT_GT(d.out.size(), data.size() / 2) << "piece " << piece;
      EXPECT_TRUE(std::equal(d.out.begin(), d.out.end(), data.begin())) << "piece " << piece;
    }
  }
}

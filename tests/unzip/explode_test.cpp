// Explode: every flag combination round-trips through a test encoder with flat trees, and
// broken trees and streams give their results.
#include "testdecode.h"
#include "unzip/explode.h"

#include <gtest/gtest.h>

// Test-only implode encoder with the simplest complete trees: 6-bit codes for all 64
// length and distance symbols, 8-bit codes for the 256 literals.
class IMPLODEWRITER {
public:
  explicit IMPLODEWRITER(unsigned flags) : flags(flags) {
    if (flags & EXPLODE_FLAG_3TREES)
      Tree(16, 0xF7); // 16 runs of 16 symbols, code length 8
    Tree(4, 0xF5);    // length tree: 4 runs of 16 symbols, code length 6
    Tree(4, 0xF5);    // distance tree
  }
  // Tree description: count of run bytes - 1, then each run: (count - 1) << 4 | (length - 1).
  IMPLODEWRITER &Tree(unsigned runs, uint8_t run) {
    w.Byte((uint8_t)(runs - 1));
    for (unsigned i = 0; i < runs; i++)
      w.Byte(run);
    return *this;
  }
  // With all lengths equal, symbol s has canonical code s, and the format inverts it.
  IMPLODEWRITER &Literal(uint8_t c) {
    w.Bits(1, 1);
    if (flags & EXPLODE_FLAG_3TREES)
      w.Code(255 - c, 8);
    else
      w.Bits(c, 8);
    return *this;
  }
  IMPLODEWRITER &Match(unsigned length, unsigned distance) {
    unsigned low = LowBits();
    w.Bits(0, 1).Bits(distance - 1, low).Code(63 - ((distance - 1) >> low), 6);
    unsigned symbol = length - MinLength();
    w.Code(63 - std::min(symbol, 63u), 6);
    if (symbol >= 63)
      w.Byte((uint8_t)(symbol - 63));
    return *this;
  }
  IMPLODEWRITER &Tokens(const std::vector<DEFLATE_TOKEN> &tokens) {
    for (const DEFLATE_TOKEN &t : tokens)
      t.length ? Match(t.length, t.distance) : Literal((uint8_t)t.distance);
    return *this;
  }
  unsigned MinLength() const { return flags & EXPLODE_FLAG_3TREES ? 3 : 2; }
  unsigned MaxLength() const { return MinLength() + 63 + 255; }
  unsigned Window() const { return 64u << LowBits(); }
  std::vector<uint8_t> Bytes() const { return w.Bytes(); }
  BITWRITER w;

private:
  unsigned LowBits() const { return flags & EXPLODE_FLAG_8KWINDOW ? 7 : 6; }
  unsigned flags;
};

static DECODER_CALL Exploder(unsigned flags) {
  return [flags](const DECODE_STREAMS &s) { return Explode(s, flags); };
}

class EXPLODE_FLAGS : public testing::TestWithParam<unsigned> {};

TEST_P(EXPLODE_FLAGS, RoundTripsText) {
  IMPLODEWRITER implode(GetParam());
  std::vector<uint8_t> data = TestText(50000, 31);
  implode.Tokens(GreedyParse(data, implode.MinLength(), implode.MaxLength(), implode.Window()));
  for (size_t piece : {SIZE_MAX, (size_t)1}) {
    DECODED d = RunDecoder(Exploder(GetParam()), implode.Bytes(), data.size(), piece);
    EXPECT_EQ(d.result, DECODE_OK) << DecodeResultName(d.result);
    EXPECT_EQ(d.out, data);
  }
}

TEST_P(EXPLODE_FLAGS, LengthAndDistanceLimits) {
  IMPLODEWRITER implode(GetParam());
  std::vector<DEFLATE_TOKEN> tokens = {
      Literal('a'),
      Literal('b'),
      Match(implode.MinLength(), 2),      // shortest match
      Match(implode.MinLength() + 62, 1), // longest without the extra byte
      Match(implode.MinLength() + 63, 3), // extra byte 0
      Match(implode.MaxLength(), 5),      // extra byte 255
      Match(20, implode.Window()),        // whole window: reaches before the first byte
  };
  implode.Tokens(tokens);
  std::vector<uint8_t> expected = Expand(tokens);
  DECODED d = RunDecoder(Exploder(GetParam()), implode.Bytes(), expected.size());
  EXPECT_EQ(d.result, DECODE_OK) << DecodeResultName(d.result);
  EXPECT_EQ(d.out, expected);
}

TEST_P(EXPLODE_FLAGS, MatchBeforeTheFirstByteReadsZeros) {
  IMPLODEWRITER implode(GetParam());
  implode.Match(5, 100).Literal('z');
  DECODED d = RunDecoder(Exploder(GetParam()), implode.Bytes(), 6);
  EXPECT_EQ(d.result, DECODE_OK);
  EXPECT_EQ(d.out, std::vector<uint8_t>({0, 0, 0, 0, 0, 'z'}));
}

struct EXPLODE_BROKEN {
  const char *name;
  std::vector<uint8_t> (*stream)(unsigned flags);
  uint64_t declared;
  DECODE_RESULT expected;
};

// The trees with the length tree made of the given runs; the others are flat and complete.
static std::vector<uint8_t> WithTrees(unsigned flags, unsigned runs, uint8_t run) {
  BITWRITER w;
  auto tree = [&w](unsigned count, uint8_t each) {
    w.Byte((uint8_t)(count - 1)); // run bytes - 1
    for (unsigned i = 0; i < count; i++)
      w.Byte(each); // (symbols - 1) << 4 | (code length - 1)
  };
  if (flags & EXPLODE_FLAG_3TREES)
    tree(16, 0xF7);
  tree(runs, run);
  tree(4, 0xF5);
  return w.Bytes();
}

static const EXPLODE_BROKEN EXPLODE_BROKEN_CASES[] = {
    {"TreeRunsPastTheSymbols", [](unsigned f) { return WithTrees(f, 5, 0xF5); }, 1, DECODE_BAD_DATA},
    {"TreeRunsShortOfTheSymbols", [](unsigned f) { return WithTrees(f, 3, 0xF5); }, 1, DECODE_BAD_DATA},
    {"IncompleteTree", [](unsigned f) { return WithTrees(f, 4, 0xF6); }, 1, DECODE_BAD_DATA},     // 64 x 7 bits
    {"OversubscribedTree", [](unsigned f) { return WithTrees(f, 4, 0xF4); }, 1, DECODE_BAD_DATA}, // 64 x 5 bits
    {"TreesCutShort",
     [](unsigned) {
       return std::vector<uint8_t>({3, 0xF5});
     },
     1, DECODE_INPUT_SHORT}, // 1 of 4 runs
    {"DataCutShort", [](unsigned f) { return IMPLODEWRITER(f).Literal('a').Bytes(); }, 2, DECODE_INPUT_SHORT},
    {"SpareByteAfterTheData",
     [](unsigned f) {
       std::vector<uint8_t> s = IMPLODEWRITER(f).Literal('a').Bytes();
       s.push_back(0);
       return s;
     },
     1, DECODE_INPUT_LEFT},
    {"MatchPastTheDeclaredSize", [](unsigned f) { return IMPLODEWRITER(f).Literal('a').Match(4, 1).Bytes(); }, 4,
     DECODE_OUTPUT_OVERRUN},
};

TEST_P(EXPLODE_FLAGS, BrokenStreamsGiveTheirResult) {
  for (const EXPLODE_BROKEN &c : EXPLODE_BROKEN_CASES) {
    DECODED d = RunDecoder(Exploder(GetParam()), c.stream(GetParam()), c.declared);
    EXPECT_EQ(d.result, c.expected) << c.name << ": " << DecodeResultName(d.result);
    EXPECT_LE(d.out.size(), c.declared) << c.name;
  }
}

TEST_P(EXPLODE_FLAGS, SinkFailureStopsTheDecoder) {
  IMPLODEWRITER implode(GetParam());
  std::vector<uint8_t> data = TestText(200000, 32);
  implode.Tokens(GreedyParse(data, implode.MinLength(), implode.MaxLength(), implode.Window()));
  DECODED d = RunDecoder(Exploder(GetParam()), implode.Bytes(), data.size(), SIZE_MAX, 70000);
  EXPECT_EQ(d.result, DECODE_WRITE_FAILED);
}

INSTANTIATE_TEST_SUITE_P(FLAGS, EXPLODE_FLAGS, testing::Values(0u, 2u, 4u, 6u),
                         [](const testing::TestParamInfo<unsigned> &info) {
                           return "Flags" + std::to_string(info.param);
                         });

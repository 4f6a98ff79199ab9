// Every shrunk, reduced and imploded member of the shared test archives (made by
// independent tools) decodes to its original bytes.
#include "testdecode.h"
#include "zipfixture.h"
#include "unzip/crc32.h"
#include "unzip/explode.h"
#include "unzip/unreduce.h"
#include "unzip/unshrink.h"

#include <gtest/gtest.h>

// One member to decode: the archive, the member's name as stored, its method, and the file that
// holds its original bytes.
struct FIXTURE_CASE {
  const char *archive; // below zipdata/
  const char *member;
  unsigned method;
  const char *original; // below zipdata/
};

// The stored names are compared byte for byte with the names that ReadZipFixture gives. The
// reduce4 archive also holds a member that is shrunk with method 1.
static const FIXTURE_CASE FIXTURE_CASES[] = {
    {"dos-archiver/Zip.shrink.zip", "TECT.TXT", 1, "dos-archiver/expected/TECT.TXT"},
    {"dos-archiver/Zip.shrink.zip", "TEST.EXE", 1, "dos-archiver/expected/TEST.EXE"},
    {"dos-archiver/Zip.reduce1.zip", "TEST.EXE", 2, "dos-archiver/expected/TEST.EXE"},
    {"dos-archiver/Zip.reduce1.zip", "TEST.JPG", 2, "dos-archiver/expected/TEST.JPG"},
    {"dos-archiver/Zip.reduce2.zip", "TEST.EXE", 3, "dos-archiver/expected/TEST.EXE"},
    {"dos-archiver/Zip.reduce2.zip", "TEST.JPG", 3, "dos-archiver/expected/TEST.JPG"},
    {"dos-archiver/Zip.reduce3.zip", "TEST.EXE", 4, "dos-archiver/expected/TEST.EXE"},
    {"dos-archiver/Zip.reduce3.zip", "TEST.JPG", 4, "dos-archiver/expected/TEST.JPG"},
    {"dos-archiver/Zip.reduce4.zip", "TEST.EXE", 5, "dos-archiver/expected/TEST.EXE"},
    {"dos-archiver/Zip.reduce4.zip", "TEST.JPG", 5, "dos-archiver/expected/TEST.JPG"},
    {"dos-archiver/Zip.reduce4.zip", "TECT.TXT", 1, "dos-archiver/expected/TECT.TXT"},
    {"dos-archiver/Zip.implode.zip", "EXE/TEST.EXE", 6, "dos-archiver/expected/TEST.EXE"},
    {"dos-archiver/Zip.implode.zip", "\xe2\xa5\xe1\xe2.txt", 6, "dos-archiver/expected/TECT.TXT"},
    {"small/shrink.zip", "zeros", 1, "small/expected/zeros"},
    {"small/reduce.zip", "zeros", 5, "small/expected/zeros"},
    {"small/implode.zip", "zeros", 6, "small/expected/zeros"},
};

// Method 1 goes to Unshrink, and 6 goes to Explode with the member's own flags. Every other method
// goes to Unreduce with method - 1, so method 3 passes 2.
static DECODER_CALL DecoderFor(unsigned method, unsigned flags) {
  if (method == 1)
    return Unshrink;
  if (method == 6)
    return [flags](const DECODE_STREAMS &s) { return Explode(s, flags); };
  return [method](const DECODE_STREAMS &s) { return Unreduce(s, method - 1); };
}

class FIXTURES : public testing::TestWithParam<FIXTURE_CASE> {};

TEST_P(FIXTURES, DecodesToTheOriginal) {
  const FIXTURE_CASE &c = GetParam();
  std::string dir = SharedDir() + "/zipdata/";
  std::vector<uint8_t> zip, original;
  // A missing archive skips the test rather than failing it, but once the archive is found, its
  // original must be readable too.
  if (!ReadWholeFile(dir + c.archive, &zip))
    GTEST_SKIP() << "shared test archives not found at " << dir << " (set ORLIX_SHARED_DIR)";
  ASSERT_TRUE(ReadWholeFile(dir + c.original, &original));
  std::vector<ZIPFIXTURE_MEMBER> members;
  // The archive is split into members, each with a name, method, flags, declared size, CRC and
  // compressed data.
  ASSERT_TRUE(ReadZipFixture(zip, &members));
  // Only the first member whose name equals c.member is decoded, and then the test returns; if no
  // name matches, the test fails.
  for (const ZIPFIXTURE_MEMBER &m : members) {
    if (m.name != c.member)
      continue;
    ASSERT_EQ(m.method, c.method);
    // Small pieces take the decoders through their buffer refills many times.
    for (size_t piece : {SIZE_MAX, (size_t)1, (size_t)1000}) {
      // The member's declared size is passed as the output size, so the decoder must stop exactly
      // there.
      DECODED d = RunDecoder(DecoderFor(m.method, m.flags), m.data, m.size, piece);
      EXPECT_EQ(d.result, DECODE_OK) << DecodeResultName(d.result) << ", piece " << piece;
      EXPECT_EQ(d.out, original) << "piece " << piece;
      // The CRC-32 of the output, started from 0, must equal the CRC stored in the archive. This
      // check does not depend on the expected file.
      EXPECT_EQ(Crc32Update(0, d.out.data(), d.out.size()), m.crc);
    }
    return;
  }
  FAIL() << "member not in the archive";
}

// The method and the row index make names such as "Method6_11" for the imploded TEST.EXE, and the
// index keeps apart the rows that share a method.
static std::string FixtureName(const testing::TestParamInfo<FIXTURE_CASE> &info) {
  return "Method" + std::to_string(info.param.method) + "_" + std::to_string(info.index);
}

// Each FIXTURE_CASES row runs as its own instance of DecodesToTheOriginal.
INSTANTIATE_TEST_SUITE_P(SHARED, FIXTURES, testing::ValuesIn(FIXTURE_CASES), FixtureName);

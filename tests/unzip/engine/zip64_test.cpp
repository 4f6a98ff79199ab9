// Zip64 archives: more than 65,535 members, sizes and offsets only in Zip64 extra fields, a
// member over 4 GiB, and Zip64 records that contradict the archive; and "." name parts.
#include "tests/unzip/engine/enginetest.h"

#include <gtest/gtest.h>

#include "tests/support/testsupport.h"
#include "unzip/unzip.h"
#include "unzip/unzipper.h"

using TESTSUPPORT::FileExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::TEMPFOLDER;

static std::string Expected(const std::string &file) { return ReadFile(Fixture("expected\\" + file)); }

TEST(ZIP64, ListsEveryMemberPastTheClassicCount) {
  ASSERT_EQ(Unzip({"-v", Fixture("many64.zip")}), UNZIP_OK);
  ASSERT_EQ(UnzipListing.Count(), 65600);
  EXPECT_STREQ(UnzipListing.Name(65535).Ptr(), "m65535.txt");
  EXPECT_STREQ(UnzipListing.Name(65599).Ptr(), "m65599.txt");
  EXPECT_EQ(UnzipListing.Size(65599), 12);
  // "member 0" .. "member 9", "member 10" ..: the total counts every member.
  int64_t total = 0;
  for (int i = 0; i < 65600; i++)
    total += 7 + (i < 10 ? 1 : i < 100 ? 2 : i < 1000 ? 3 : i < 10000 ? 4 : 5);
  EXPECT_EQ(UnzipListing.Total, total);
}

TEST(ZIP64, ExtractsMembersPastTheClassicCount) {
  TEMPFOLDER temp;
  ASSERT_EQ(Unzip({"-qq", Fixture("many64.zip"), "m00000.txt", "m65535.txt", "m65599.txt", "-d", temp.Path()}),
            UNZIP_OK);
  EXPECT_EQ(ReadFile(temp.File("m00000.txt")), "member 0");
  EXPECT_EQ(ReadFile(temp.File("m65535.txt")), "member 65535");
  EXPECT_EQ(ReadFile(temp.File("m65599.txt")), "member 65599");
  EXPECT_FALSE(FileExists(temp.File("m00001.txt")));
}

// Regression: an archive whose count had wrapped past 65,535 without Zip64 listed only the first 64
// of its 65,600 members.
TEST(ZIP64, CountKeptToSixteenBitsStillListsEveryMember) {
  std::string messages;
  ASSERT_EQ(Unzip({"-v", Fixture("wrapped.zip")}, &messages), UNZIP_OK) << messages;
  ASSERT_EQ(UnzipListing.Count(), 65600);
  EXPECT_STREQ(UnzipListing.Name(65599).Ptr(), "m65599.txt");
  TEMPFOLDER temp;
  ASSERT_EQ(Unzip({"-qq", Fixture("wrapped.zip"), "m65599.txt", "-d", temp.Path()}), UNZIP_OK);
  EXPECT_EQ(ReadFile(temp.File("m65599.txt")), "member 65599");
}

TEST(ZIP64, TheWrapperHandsOutEveryMember) {
  UNZIPPER zip(Fixture("many64.zip").c_str(), "", "");
  STRING name;
  zip.First(name);
  int count = 0;
  int64_t sizes = 0;
  for (; !name.IsEmpty(); count++)
    sizes += zip.Next(name);
  EXPECT_EQ(count, 65600);
  EXPECT_EQ(sizes + 8, UnzipListing.Total); // Next returns the sizes from the second member on
  TEMPFOLDER temp;
  EXPECT_EQ(zip.Extract("m65599.txt", temp.Path().c_str()), 1);
  EXPECT_EQ(ReadFile(temp.File("m65599.txt")), "member 65599");
}

struct ZIP64_CASE {
  const char *archive;
  int result;
  std::vector<std::string> files; // below expected\, each written with that content
  const char *message;            // among the messages, or ""
};

static const ZIP64_CASE ZIP64_GOOD[] = {
    // Python's zipfile: Zip64 extra field in the local header; 64-bit data descriptor.
    {"force64.zip", UNZIP_OK, {"forced.txt"}, ""},
    {"descriptor64.zip", UNZIP_OK, {"streamed64.txt"}, ""},
    // Sizes and offset only in the Zip64 extra fields, in their fixed order; only the offset.
    {"raw64.zip", UNZIP_OK, {"raw64\\stored.txt", "raw64\\deflated.txt"}, ""},
    {"raw64offset.zip", UNZIP_OK, {"raw64\\stored.txt", "raw64\\deflated.txt"}, ""},
    // A program in front of a Zip64 archive shifts the Zip64 end record too.
    {"raw64stub.zip", UNZIP_WARNING, {"raw64\\stored.txt", "raw64\\deflated.txt"}, "extra 512 bytes"},
};

class ZIP64GOOD : public testing::TestWithParam<ZIP64_CASE> {};

TEST_P(ZIP64GOOD, ExtractsExactly) {
  const ZIP64_CASE &c = GetParam();
  TEMPFOLDER temp;
  std::string messages;
  EXPECT_EQ(Unzip({"-qq", Fixture(c.archive), "-d", temp.Path()}, &messages), c.result) << messages;
  EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
  for (const std::string &file : c.files) {
    ASSERT_TRUE(FileExists(temp.File(file))) << file << messages;
    EXPECT_EQ(ReadFile(temp.File(file)), Expected(file)) << file;
  }
}

INSTANTIATE_TEST_SUITE_P(TABLE, ZIP64GOOD, testing::ValuesIn(ZIP64_GOOD));

static const ZIP64_CASE ZIP64_BROKEN[] = {
    {"z64beyond.zip", UNZIP_BADZIP, {}, "places the central directory (182 bytes at offset 1099511627776)"},
    {"z64size.zip", UNZIP_BADZIP, {}, "places the central directory (18446744073709551615 bytes"},
    {"z64count.zip", UNZIP_BADZIP, {}, "counts 1099511627776 entries, more than its central directory"},
    {"z64lost.zip", UNZIP_BADZIP, {}, "Zip64 end-of-central-directory record not found"},
    {"z64short.zip", UNZIP_BADZIP, {}, "raw64/stored.txt:  Zip64 extra field too short"},
    {"z64offset.zip",
     UNZIP_BADZIP,
     {},
     "raw64/stored.txt:  Zip64 extra field holds a size or offset beyond any archive"},
};

class ZIP64BROKEN : public testing::TestWithParam<ZIP64_CASE> {};

TEST_P(ZIP64BROKEN, FailWithAMessage) {
  const ZIP64_CASE &c = GetParam();
  TEMPFOLDER temp;
  std::string messages;
  EXPECT_EQ(Unzip({"-qq", Fixture(c.archive), "-d", temp.Path()}, &messages), c.result) << messages;
  EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
  EXPECT_EQ(Unzip({"-v", Fixture(c.archive)}), c.result);
  EXPECT_EQ(UnzipListing.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(TABLE, ZIP64BROKEN, testing::ValuesIn(ZIP64_BROKEN));

// Inflated and checked in test mode: writing 4 GiB would only measure the disk.
TEST(ZIP64, AMemberOver4GiBHasItsSizeAndCrc) {
  ASSERT_EQ(Unzip({"-v", Fixture("huge64.zip")}), UNZIP_OK);
  EXPECT_EQ(UnzipListing.Size(0), 4295700001LL);
  std::string messages;
  EXPECT_EQ(Unzip({"-tqq", Fixture("huge64.zip")}, &messages), UNZIP_OK) << messages;
}

TEST(DOTPARTS, AreDroppedAndDotsAloneAreSkipped) {
  TEMPFOLDER temp;
  std::string root = temp.File("root");
  std::string messages;
  EXPECT_EQ(Unzip({"-qq", Fixture("dotslash.zip"), "-d", root}, &messages), UNZIP_ERROR) << messages;
  EXPECT_EQ(ReadFile(root + "\\x.txt"), "dots ./x.txt");
  EXPECT_EQ(ReadFile(root + "\\a\\b.txt"), "dots ./a/./b.txt");
  EXPECT_NE(messages.find("   skipping: .                       names the extraction folder itself\n"),
            std::string::npos)
      << messages;
  EXPECT_NE(messages.find("error:  a/./../../x:  name leads outside the extraction folder"), std::string::npos)
      << messages;
  EXPECT_FALSE(FileExists(temp.File("x")));
  EXPECT_EQ(Unzip({"-qq", Fixture("dotslash.zip"), "./x.txt", "-d", temp.File("one")}, &messages), UNZIP_OK)
      << messages;
  EXPECT_EQ(ReadFile(temp.File("one\\x.txt")), "dots ./x.txt");
}

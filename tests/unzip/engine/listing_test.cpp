// Listing archives into UnzipListing: every member, sizes and total, names by host system,
// selection patterns, archive-name wildcards, and the results of damaged archives.
#include "tests/unzip/engine/enginetest.h"

#include <gtest/gtest.h>

#include "tests/support/testsupport.h"
#include "unzip/unzip.h"

// Copies the names of the last listing, in listing order, into strings that compare as a vector.
static std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  for (int i = 0; i < UnzipListing.Count(); i++)
    names.push_back(UnzipListing.Name(i).Ptr());
  return names;
}

// A member's listed size must equal the size of its expected copy on disk.
static int64_t ExpectedSize(const char *name) {
  return static_cast<int64_t>(TESTSUPPORT::ReadFile(Fixture(std::string("expected\\") + name)).size());
}

TEST(LISTING, HoldsEveryMemberWithSizesAndTotal) {
  // Unlike extraction, the listing keeps stored names: "/" separators, the ":" and the folder
  // entry "docs/".
  ASSERT_EQ(Unzip({"-v", Fixture("basic.zip")}), UNZIP_OK);
  std::vector<std::string> expected = {"readme.txt",     "data/binary.bin", "docs/",   "docs/a.txt", "with blank.txt",
                                       "colon:name.txt", "empty.txt",       "big.bin", "hidden.txt"};
  EXPECT_EQ(ListedNames(), expected);
  const char *files[] = {"readme.txt",     "data\\binary.bin", "docs\\a.txt", "with blank.txt",
                         "colon_name.txt", "empty.txt",        "big.bin",     "hidden.txt"};
  // Only file sizes are summed, so the folder entry must add 0 to Total.
  int64_t total = 0;
  for (const char *file : files)
    total += ExpectedSize(file);
  EXPECT_EQ(UnzipListing.Size(0), ExpectedSize("readme.txt"));
  EXPECT_EQ(UnzipListing.Size(7), ExpectedSize("big.bin"));
  EXPECT_EQ(UnzipListing.Total, total);
  // Index 9 is one past the last of the nine members. It gives an empty name and size 0 rather
  // than failing.
  EXPECT_TRUE(UnzipListing.Name(9).IsEmpty());
  EXPECT_EQ(UnzipListing.Size(9), 0);
}

TEST(LISTING, ThreeHundredMembersAreAllListed) {
  ASSERT_EQ(Unzip({"-v", Fixture("many.zip")}), UNZIP_OK);
  ASSERT_EQ(UnzipListing.Count(), 300);
  EXPECT_STREQ(UnzipListing.Name(0).Ptr(), "m000.txt");
  EXPECT_STREQ(UnzipListing.Name(249).Ptr(), "m249.txt");
  EXPECT_STREQ(UnzipListing.Name(299).Ptr(), "m299.txt");
  // Size 3 * (i % 7 + 1) means the three-digit number repeated i % 7 + 1 times. For m299: 299 % 7
  // = 5, so the size is 3 * 6 = 18.
  EXPECT_EQ(UnzipListing.Size(299), 3 * (299 % 7 + 1));
}

TEST(LISTING, NamesFromFatHostsAreLowerCaseUnlessKept) {
  // Names from host 0 are listed in lower case. "-U" keeps them as stored. Names from host 3 are
  // never changed.
  ASSERT_EQ(Unzip({"-v", Fixture("host0.zip")}), UNZIP_OK);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"readme.txt", "sub/file.txt"}));
  ASSERT_EQ(Unzip({"-v", "-U", Fixture("host0.zip")}), UNZIP_OK);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"README.TXT", "SUB/FILE.TXT"}));
  ASSERT_EQ(Unzip({"-v", Fixture("host3.zip")}), UNZIP_OK);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"README.TXT", "readme2.txt"}));
}

// The patterns follow the archive name, and "-x" starts the exclusions. An empty caution is found
// in any messages, so "" checks nothing.
struct SELECTION_CASE {
  const char *archive;
  std::vector<std::string> patterns;
  std::vector<std::string> listed;
  const char *caution; // expected among the messages, or ""
};

static const SELECTION_CASE SELECTION_CASES[] = {
    // Upper-case patterns select the lower-cased names of FAT hosts, not those of Unix hosts.
    {"host0.zip", {"README.*"}, {"readme.txt"}, ""},
    {"host3.zip", {"readme*"}, {"readme2.txt"}, ""},
    {"basic.zip", {"docs/*"}, {"docs/", "docs/a.txt"}, ""},
    {"basic.zip",
     {"*.txt", "-x", "docs/*", "*blank*"},
     {"readme.txt", "colon:name.txt", "empty.txt", "hidden.txt"},
     ""},
    {"basic.zip", {"missing.txt"}, {}, "caution: filename not matched:  missing.txt\n"},
    {"basic.zip", {"big.bin", "-x", "nothing*"}, {"big.bin"}, "caution: excluded filename not matched:  nothing*\n"},
    {"basic.zip", {"data\\binary.bin"}, {"data/binary.bin"}, ""},
};

class SELECTION : public testing::TestWithParam<SELECTION_CASE> {};

TEST_P(SELECTION, ListsTheSelectedMembers) {
  const SELECTION_CASE &c = GetParam();
  std::vector<std::string> arguments = {"-v", Fixture(c.archive)};
  arguments.insert(arguments.end(), c.patterns.begin(), c.patterns.end());
  std::string messages;
  // A listing stays UNZIP_OK even when a pattern matches nothing, unlike extraction, which returns
  // UNZIP_WARNING for missing.txt.
  EXPECT_EQ(Unzip(arguments, &messages), UNZIP_OK) << messages;
  EXPECT_EQ(ListedNames(), c.listed);
  EXPECT_NE(messages.find(c.caution), std::string::npos) << messages;
}

INSTANTIATE_TEST_SUITE_P(TABLE, SELECTION, testing::ValuesIn(SELECTION_CASES));

// "members" is how many entries the listing holds after the run, including those listed before a
// fault stopped it.
struct ARCHIVE_CASE {
  const char *archive;
  int result;
  int members; // listed
  const char *message;
};

static const ARCHIVE_CASE ARCHIVE_CASES[] = {
    {"stub.zip", UNZIP_WARNING, 9, "extra 1000 bytes at beginning or within zipfile"},
    {"nulloffset.zip", UNZIP_ERROR, 9, "NULL central directory offset"},
    {"badcentral.zip", UNZIP_BADZIP, 0, "start of central directory not found;\n  zipfile corrupt.\n"},
    {"truncated.zip", UNZIP_NOZIP, 0, "end-of-central-directory signature not found"},
    {"notazip.zip", UNZIP_NOZIP, 0, "may be an executable, not an archive"},
    {"truncdir.zip", UNZIP_BADZIP, 2, "expected central file header signature not found (file #3).\n"},
    {"multidisk.zip", UNZIP_MULTIDISK, 0, "multi-disk"},
    {"folder.zip", UNZIP_ISFOLDER, 0, "folder"},
    {"nosuch.zip", UNZIP_NOZIP, 0, "error:  can't open zipfile [ "},
    {"descriptor.zip", UNZIP_OK, 1, ""},
};

class ARCHIVES : public testing::TestWithParam<ARCHIVE_CASE> {};

TEST_P(ARCHIVES, GiveTheirResultAndMessage) {
  const ARCHIVE_CASE &c = GetParam();
  std::string messages;
  EXPECT_EQ(Unzip({"-v", Fixture(c.archive)}, &messages), c.result) << messages;
  // The count is checked after failed runs too, so a failure must not leave a previous run's
  // listing behind.
  EXPECT_EQ(UnzipListing.Count(), c.members);
  EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
}

INSTANTIATE_TEST_SUITE_P(TABLE, ARCHIVES, testing::ValuesIn(ARCHIVE_CASES));

TEST(LISTING, EmptySharedArchivesWarn) {
  std::string shared = SharedZipData();
  if (shared.empty())
    GTEST_SKIP() << "shared test archives not found (ORLIX_SHARED_DIR)";
  for (const char *name : {"empty.zip", "empty-with-a-comment.zip"}) {
    std::string messages;
    // Both shared archives hold no member: the result is a warning, and the listing and its total
    // are left empty.
    EXPECT_EQ(Unzip({"-v", shared + "\\small\\" + name}, &messages), UNZIP_WARNING) << name;
    EXPECT_NE(messages.find("zipfile is empty"), std::string::npos) << messages;
    EXPECT_EQ(UnzipListing.Count(), 0);
    EXPECT_EQ(UnzipListing.Total, 0);
  }
}

TEST(LISTING, WildcardArchivesAreAllProcessed) {
  // A wildcard in the archive argument lists every matching archive in one call, with their
  // members collected together. A wildcard matching no archive gives UNZIP_NOZIP.
  ASSERT_EQ(Unzip({"-v", Fixture("multi\\part?.zip")}), UNZIP_OK);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"p1.txt", "p2.txt"}));
  EXPECT_EQ(Unzip({"-v", Fixture("multi\\none*.zip")}), UNZIP_NOZIP);
}

TEST(LISTING, NameWithoutExtensionFindsTheZip) {
  // No file is named "retry", so the engine tries "retry.zip".
  ASSERT_EQ(Unzip({"-v", Fixture("retry")}), UNZIP_OK);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"retry.txt"}));
  // A name that exists but holds no zipfile directory is tried once more with ".zip".
  ASSERT_EQ(Unzip({"-v", Fixture("again")}), UNZIP_OK);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"again.txt"}));
}

struct OPTIONS_CASE {
  std::vector<std::string> arguments;
  int result;
  const char *message;
};

// With no arguments, the usage text is shown and the result is UNZIP_OK. Conflicting options fail
// before "a.zip" is opened. The cautions about "-d" and "-n"/"-o" are only warnings, so the result
// then comes from the missing archive.
static const OPTIONS_CASE OPTIONS_CASES[] = {
    {{}, UNZIP_OK, "usage:"},
    {{"-v", "-t", "a.zip"},
     UNZIP_BADOPTIONS,
     "error:  -fn or any combination of -c, -l, -p, -t, -u and -v options invalid\n"},
    {{"-fn", "a.zip"}, UNZIP_BADOPTIONS, "error:  -fn or any combination"},
    {{"-cp", "a.zip"}, UNZIP_BADOPTIONS, "error:  -fn or any combination"},
    {{"-K", "a.zip"}, UNZIP_BADOPTIONS, "usage:"},
    {{"a.zip", "-d"}, UNZIP_BADOPTIONS, "error:  must specify directory to which to extract with -d option\n"},
    {{"-v", "-q-q", "a.zip", "-d", "x"}, UNZIP_NOZIP, "caution:  not extracting; -d ignored\n"},
    {{"-no", "nosuch.zip"}, UNZIP_NOZIP, "caution:  both -n and -o specified; ignoring -o\n"},
};

class OPTIONS : public testing::TestWithParam<OPTIONS_CASE> {};

TEST_P(OPTIONS, AreCheckedBeforeAnyArchive) {
  const OPTIONS_CASE &c = GetParam();
  TESTSUPPORT::INFOLDER here;
  std::string messages;
  EXPECT_EQ(Unzip(c.arguments, &messages), c.result) << messages;
  EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
}

INSTANTIATE_TEST_SUITE_P(TABLE, OPTIONS, testing::ValuesIn(OPTIONS_CASES));

// Regression: "-z" showed the comment and then extracted every member into the current folder.
TEST(LISTING, CommentOptionOnlyShowsTheComment) {
  TESTSUPPORT::INFOLDER here;
  std::string messages;
  // "-z" shows the archive comment and must write no member into the current folder.
  EXPECT_EQ(Unzip({"-z", Fixture("basic.zip")}, &messages), UNZIP_OK) << messages;
  EXPECT_FALSE(TESTSUPPORT::FileExists(here.Folder().File("readme.txt")));
  std::string root = here.Folder().File("root");
  // With "-d", the root folder is not even created, and the engine says that "-d" is ignored.
  EXPECT_EQ(Unzip({"-z", Fixture("basic.zip"), "-d", root}, &messages), UNZIP_OK) << messages;
  EXPECT_FALSE(TESTSUPPORT::FolderExists(root));
  EXPECT_NE(messages.find("caution:  not extracting; -d ignored\n"), std::string::npos) << messages;
}

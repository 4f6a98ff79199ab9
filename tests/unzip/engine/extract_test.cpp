// Extracting members into a fresh folder: exact content for every method, folders, names,
// time and attributes, the overwrite rules, and the results of damaged members.
#include "tests/unzip/engine/enginetest.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/testsupport.h"
#include "unzip/unzip.h"
#include "unzip/unzipper.h"

using TESTSUPPORT::FileExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::TEMPFOLDER;
using TESTSUPPORT::WriteFile;

using TESTSUPPORT::FolderExists;

// Extracts all of basic.zip into a root folder that does not exist yet, so the root is created
// too. Each written file is then compared byte for byte with its copy in the fixture's "expected"
// folder.
TEST(EXTRACT, WritesEveryMemberExactly) {
  TEMPFOLDER temp;
  std::string root = temp.File("root");
  ASSERT_EQ(Unzip({"-qq", Fixture("basic.zip"), "-d", root}), UNZIP_OK);
  // These are paths on disk, so they use "\\". The member listed as "colon:name.txt" lands as
  // "colon_name.txt". The folder entry "docs/" has no file here and is checked as a folder below.
  const char *files[] = {"readme.txt",     "data\\binary.bin", "docs\\a.txt", "with blank.txt",
                         "colon_name.txt", "empty.txt",        "big.bin",     "hidden.txt"};
  for (const char *file : files) {
    // An ASSERT inside the loop ends the whole test at the first missing file, so the content
    // check never reads a missing file.
    ASSERT_TRUE(FileExists(root + "\\" + file)) << file;
    EXPECT_EQ(ReadFile(root + "\\" + file), ReadFile(Fixture(std::string("expected\\") + file))) << file;
  }
  EXPECT_TRUE(FolderExists(root + "\\docs"));
}

// Only the content of the one member is checked. The test name attributes its correct size to the
// central directory, but no size is checked here directly.
TEST(EXTRACT, DataDescriptorMembersUseTheDirectorySizes) {
  TEMPFOLDER temp;
  ASSERT_EQ(Unzip({"-qq", Fixture("descriptor.zip"), "-d", temp.Path()}), UNZIP_OK);
  EXPECT_EQ(ReadFile(temp.File("streamed.txt")), ReadFile(Fixture("expected\\streamed.txt")));
}

// Naming both members on the command line means only these two files are written.
TEST(EXTRACT, FileGetsTheMemberTimeAsLocalTimeAndItsAttributes) {
  TEMPFOLDER temp;
  ASSERT_EQ(Unzip({"-qq", Fixture("basic.zip"), "readme.txt", "hidden.txt", "-d", temp.Path()}), UNZIP_OK);
  int t[6];
  // The fields come back in local time. Fixed expected values then hold in any time zone only if
  // the engine applies the stored member time as local time.
  ASSERT_TRUE(LocalWriteTime(temp.File("readme.txt"), t));
  int expected[6] = {2021, 6, 15, 13, 45, 30};
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(t[i], expected[i]) << "field " << i;
  // The attributes are compared with ==, so any attribute besides the archive flag fails the
  // check.
  EXPECT_EQ(Attributes(temp.File("readme.txt")), static_cast<unsigned long>(FILE_ATTRIBUTE_ARCHIVE));
  // Stored as read-only and hidden: hidden stays, read-only never does.
  EXPECT_EQ(Attributes(temp.File("hidden.txt")),
            static_cast<unsigned long>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
}

// The existing file is newer than the member and no overwrite option is given, yet it must be
// replaced. Its read-only flag neither blocks the write nor survives it.
TEST(EXTRACT, ReplacesReadOnlyAndHiddenFiles) {
  TEMPFOLDER temp;
  ASSERT_TRUE(WriteFile(temp.File("readme.txt"), "old"));
  ASSERT_TRUE(SetFileAttributesA(temp.File("readme.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  ASSERT_EQ(Unzip({"-qq", Fixture("basic.zip"), "readme.txt", "-d", temp.Path()}), UNZIP_OK);
  EXPECT_EQ(ReadFile(temp.File("readme.txt")), ReadFile(Fixture("expected\\readme.txt")));
  EXPECT_FALSE(Attributes(temp.File("readme.txt")) & FILE_ATTRIBUTE_READONLY);
}

TEST(EXTRACT, FolderEntryOnlyCreatesTheFolder) {
  TEMPFOLDER temp;
  std::string messages;
  // "docs/" has no wildcard, so it matches only the folder entry. The folder is made, but the
  // member below it is not written.
  ASSERT_EQ(Unzip({Fixture("basic.zip"), "docs/", "-d", temp.Path()}, &messages), UNZIP_OK);
  EXPECT_TRUE(FolderExists(temp.File("docs")));
  EXPECT_FALSE(FileExists(temp.File("docs\\a.txt")));
}

// Regression: "C:\" lost its separator and became "C:", the current folder of the drive.
TEST(EXTRACT, DriveRootIsTheRootNotTheCurrentFolder) {
  TESTSUPPORT::INFOLDER here;
  // The first three characters of the current folder's path give its drive root, for example "D:\"
  // from "D:\work\tmp". The next check requires that form, so a UNC current folder fails the test.
  std::string drive = here.Folder().Path().substr(0, 3);
  ASSERT_EQ(drive.substr(1), ":\\");
  std::string atRoot = drive + "orlix-driveroot-test.txt";
  // Removes anything left by an earlier run, so the read below sees only what this extraction
  // wrote.
  DeleteFileA(atRoot.c_str());
  EXPECT_EQ(Unzip({"-qq", Fixture("driveroot.zip"), "-d", drive}), UNZIP_OK);
  EXPECT_EQ(ReadFile(atRoot), "at the root");
  // Had the root been taken as "C:", the file would land in that drive's current folder, which is
  // this folder.
  EXPECT_FALSE(FileExists(here.Folder().File("orlix-driveroot-test.txt")));
  DeleteFileA(atRoot.c_str());
}

TEST(EXTRACT, RootIsCreatedOneLevelOnly) {
  TEMPFOLDER temp;
  // Only the last level of the "-d" path may be missing: "new" sits in an existing folder and is
  // created.
  EXPECT_EQ(Unzip({"-qq", Fixture("basic.zip"), "empty.txt", "-d", temp.File("new")}), UNZIP_OK);
  EXPECT_TRUE(FileExists(temp.File("new\\empty.txt")));
  std::string messages;
  // With "a\\b", two levels are missing. The engine refuses to create them, gives UNZIP_BADZIP and
  // names the failure in its messages.
  EXPECT_EQ(Unzip({"-qq", Fixture("basic.zip"), "-d", temp.File("a\\b")}, &messages), UNZIP_BADZIP);
  EXPECT_NE(messages.find("checkdir:  can't create extraction directory: "), std::string::npos) << messages;
}

// Both "file[1].txt" and "file1.txt" must exist with different content, so a bracketed name is
// written literally and kept apart from the bracket-free name.
TEST(EXTRACT, SpecialNamesAreMapped) {
  TEMPFOLDER temp;
  ASSERT_EQ(Unzip({"-qq", Fixture("special.zip"), "-d", temp.Path()}), UNZIP_OK);
  EXPECT_EQ(ReadFile(temp.File("file[1].txt")), "brackets");
  EXPECT_EQ(ReadFile(temp.File("file1.txt")), "no brackets");
  EXPECT_EQ(ReadFile(temp.File("versioned.txt")), "version");
  EXPECT_EQ(ReadFile(temp.File("ctrlchar.txt")), "control");
}

TEST(EXTRACT, BlanksBecomeUnderscoresWithS) {
  TEMPFOLDER temp;
  // "-s" turns the blank of the member name into "_" in the written file name.
  ASSERT_EQ(Unzip({"-qq", "-s", Fixture("basic.zip"), "with blank.txt", "-d", temp.Path()}), UNZIP_OK);
  EXPECT_TRUE(FileExists(temp.File("with_blank.txt")));
}

TEST(EXTRACT, JunkPathsDropsFolders) {
  TEMPFOLDER temp;
  ASSERT_EQ(Unzip({"-qq", "-j", Fixture("basic.zip"), "docs/*", "-d", temp.Path()}), UNZIP_OK);
  EXPECT_TRUE(FileExists(temp.File("a.txt")));
  EXPECT_FALSE(FolderExists(temp.File("docs")));
}

// One row per run. It states whether readme.txt exists beforehand, whether its time is later than
// the member's, and whether it ends up holding the member's content.
struct OVERWRITE_CASE {
  const char *option;
  bool fileExists;
  bool fileIsNewer;
  bool replaced; // or written when it did not exist
};

// "-o" replaces even a newer file. "-n" never replaces but writes a missing file. "-f" replaces
// only an existing, older file and creates nothing. "-u" replaces older files and also writes
// missing ones.
static const OVERWRITE_CASE OVERWRITE_CASES[] = {
    {"-o", true, true, true},    {"-n", true, false, false}, {"-n", false, false, true},
    {"-f", false, false, false}, {"-f", true, false, true},  {"-f", true, true, false},
    {"-u", false, false, true},  {"-u", true, false, true},  {"-u", true, true, false},
};

class OVERWRITE : public testing::TestWithParam<OVERWRITE_CASE> {};

TEST_P(OVERWRITE, FollowsTheOption) {
  const OVERWRITE_CASE &c = GetParam();
  TEMPFOLDER temp;
  std::string target = temp.File("readme.txt");
  if (c.fileExists) {
    ASSERT_TRUE(WriteFile(target, "old"));
    // The member is dated 2021: a file from 2030 is newer, one from 2000 older.
    SYSTEMTIME when = {static_cast<WORD>(c.fileIsNewer ? 2030 : 2000), 1, 0, 1, 12, 0, 0, 0};
    FILETIME local, utc;
    SystemTimeToFileTime(&when, &local);
    LocalFileTimeToFileTime(&local, &utc);
    HANDLE file = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Only the last-write time is set; the creation and access times are passed as nullptr and
    // stay as they are.
    SetFileTime(file, nullptr, nullptr, &utc);
    CloseHandle(file);
  }
  ASSERT_EQ(Unzip({"-qq", c.option, Fixture("basic.zip"), "readme.txt", "-d", temp.Path()}), UNZIP_OK);
  std::string content = ReadFile(target);
  // When the file is not replaced, either the old text survives, or there was no file before and
  // none was created.
  if (c.replaced)
    EXPECT_EQ(content, ReadFile(Fixture("expected\\readme.txt")));
  else
    EXPECT_TRUE(content == "old" || (!c.fileExists && !FileExists(target)));
}

INSTANTIATE_TEST_SUITE_P(TABLE, OVERWRITE, testing::ValuesIn(OVERWRITE_CASES));

// A row gives a damaged archive and the engine's result. It also names a file that must still be
// written, the most bytes that file may hold, and a piece of the expected message. SIZE_MAX lifts
// the size limit.
struct MEMBERFAULT_CASE {
  const char *archive;
  int result;
  const char *file; // left behind, or "" for none
  size_t maxSize;   // of that file
  const char *message;
};

// skipped.zip appears three times so that each skip message is checked on its own; every one of
// those runs still writes plain.txt. stub.zip only warns about the extra bytes and still writes
// big.bin.
static const MEMBERFAULT_CASE MEMBERFAULT_CASES[] = {
    // Output beyond the declared size is an error, and no more than the declared size is written.
    {"lyingsize.zip", UNZIP_ERROR, "lying.txt", 100, "data goes on beyond its declared size of 100 bytes"},
    {"lyingstored.zip", UNZIP_ERROR, "lying.bin", 100, "data goes on beyond its declared size of 100 bytes"},
    {"badcrc.zip", UNZIP_ERROR, "badcrc.txt", SIZE_MAX, " bad CRC "},
    {"baddeflate.zip", UNZIP_ERROR, "baddeflate.txt", SIZE_MAX,
     "  error:  invalid compressed (deflated) data for baddeflate.txt\n"},
    {"cutdeflate.zip", UNZIP_ERROR, "cut.txt", SIZE_MAX, "  error:  invalid compressed (deflated) data for cut.txt\n"},
    {"wrongoffset.zip", UNZIP_ERROR, "readme.txt", SIZE_MAX, "file #2:  bad zipfile offset (local header sig):  "},
    // A member that lies before the archive's start fails alone; the members after it are written.
    {"cutstart.zip", UNZIP_BADZIP, "big.bin", SIZE_MAX, "attempt to seek before beginning of zipfile"},
    {"skipped.zip", UNZIP_WARNING, "plain.txt", SIZE_MAX,
     "   skipping: encrypted.txt           encrypted (not supported)\n"},
    {"skipped.zip", UNZIP_WARNING, "plain.txt", SIZE_MAX,
     "   skipping: method12.txt            compression method 12\n"},
    {"skipped.zip", UNZIP_WARNING, "plain.txt", SIZE_MAX,
     "   skipping: needs63.txt             need PK compat. v6.3 (can do v4.5)\n"},
    {"volume.zip", UNZIP_WARNING, "file.txt", SIZE_MAX, "   skipping: label                   volume label\n"},
    {"stub.zip", UNZIP_WARNING, "big.bin", SIZE_MAX, "extra 1000 bytes"},
};

class MEMBERFAULTS : public testing::TestWithParam<MEMBERFAULT_CASE> {};

TEST_P(MEMBERFAULTS, GiveTheirResult) {
  const MEMBERFAULT_CASE &c = GetParam();
  TEMPFOLDER temp;
  std::string messages;
  // The expected result depends on the row: a broken member gives UNZIP_ERROR, a seek before the
  // archive's start gives UNZIP_BADZIP, and a skipped member gives only UNZIP_WARNING.
  EXPECT_EQ(Unzip({"-qq", Fixture(c.archive), "-d", temp.Path()}, &messages), c.result) << messages;
  EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
  ASSERT_TRUE(FileExists(temp.File(c.file))) << c.file;
  // The bound is a maximum, so output cut short by a fault passes, while output that runs past the
  // declared size fails.
  EXPECT_LE(ReadFile(temp.File(c.file)).size(), c.maxSize);
}

INSTANTIATE_TEST_SUITE_P(TABLE, MEMBERFAULTS, testing::ValuesIn(MEMBERFAULT_CASES));

TEST(EXTRACT, SkippedMembersAreNotWritten) {
  TEMPFOLDER temp;
  // This is the same archive as the skip rows. Its three skipped members leave no file behind, and
  // the overall result stays a warning.
  EXPECT_EQ(Unzip({"-qq", Fixture("skipped.zip"), "-d", temp.Path()}), UNZIP_WARNING);
  EXPECT_FALSE(FileExists(temp.File("encrypted.txt")));
  EXPECT_FALSE(FileExists(temp.File("method12.txt")));
  EXPECT_FALSE(FileExists(temp.File("needs63.txt")));
}

// Regression: a member asked for and not in the archive gave success, and so did the copy engine's
// extraction of a member whose listed name (cut at a zero byte) leads to none.
TEST(EXTRACT, AMemberThatIsNotThereIsNoSuccess) {
  TEMPFOLDER temp;
  std::string messages;
  // An unmatched name on the command line is reported with a caution and a warning result.
  EXPECT_EQ(Unzip({"-qq", Fixture("basic.zip"), "missing.txt", "-d", temp.Path()}, &messages), UNZIP_WARNING);
  EXPECT_NE(messages.find("caution: filename not matched:  missing.txt\n"), std::string::npos) << messages;
  UNZIPPER zip(Fixture("zeroname.zip").c_str(), "", "");
  STRING name;
  // The copy engine sees the name of this member cut at its zero byte, as "x". Extracting that
  // name, or any name absent from the archive, must report 0.
  zip.First(name);
  EXPECT_STREQ(name.Ptr(), "x");
  EXPECT_EQ(zip.Extract(name, temp.Path().c_str()), 0);
  EXPECT_EQ(zip.Extract("readme.txt", temp.Path().c_str()), 0);
}

TEST(EXTRACT, TestModeChecksWithoutWriting) {
  // `here` is the folder whose plain relative names the checks below use, so any file that test
  // mode wrote would show up there.
  TESTSUPPORT::INFOLDER here;
  EXPECT_EQ(Unzip({"-tqq", Fixture("basic.zip")}), UNZIP_OK);
  // Test mode still verifies the CRC: the damaged member yields UNZIP_ERROR.
  EXPECT_EQ(Unzip({"-tqq", Fixture("badcrc.zip")}), UNZIP_ERROR);
  EXPECT_FALSE(FileExists("readme.txt"));
  EXPECT_FALSE(FileExists("badcrc.txt"));
}

// Every member of the archives made by a classic DOS archiver and an independent encoder
// (shrunk, reduced with factors 1 to 4, imploded, stored) comes out byte for byte.
TEST(EXTRACT, SharedArchivesOfEveryMethod) {
  std::string shared = SharedZipData();
  // Without the shared archives the test is skipped, not failed.
  if (shared.empty())
    GTEST_SKIP() << "shared test archives not found (ORLIX_SHARED_DIR)";
  // The manifest's first line is a header and is dropped. Each further line holds, separated by
  // tabs: archive, member, method, flags, size, crc, sha and expected outcome.
  std::istringstream manifest(ReadFile(shared + "\\MANIFEST.tsv"));
  std::string line;
  std::getline(manifest, line);
  int checked = 0;
  while (std::getline(manifest, line)) {
    std::istringstream fields(line);
    std::string archive, member, method, flags, size, crc, sha, expected;
    std::getline(fields, archive, '\t');
    std::getline(fields, member, '\t');
    for (std::string *field : {&method, &flags, &size, &crc, &sha, &expected})
      std::getline(fields, *field, '\t');
    // Only rows marked "ok" are extracted. Members whose name contains "\x" are passed over.
    if (expected != "ok" || member.find("\\x") != std::string::npos)
      continue;
    TEMPFOLDER temp;
    std::string zip = shared + "\\" + archive;
    ASSERT_EQ(Unzip({"-qq", zip, member, "-d", temp.Path()}), UNZIP_OK) << archive << " " << member;
    std::string written = ReadFile(temp.File(member));
    EXPECT_EQ(written.size(), std::stoul(size)) << archive << " " << member;
    // For example, archive "dos/t.zip" with member "sub/a.txt" gives folder "dos" and base
    // "a.txt". Without "/", rfind yields npos, and npos + 1 wraps to 0, so the whole member name
    // is the base.
    std::string folder = archive.substr(0, archive.find('/'));
    std::string base = member.substr(member.rfind('/') + 1);
    std::string original = ReadFile(shared + "\\" + folder + "\\expected\\" + base);
    // When the expected copy reads as empty, only the size check applies to that member.
    if (!original.empty()) {
      EXPECT_TRUE(written == original) << archive << " " << member;
    }
    checked++;
  }
  // At least 18 rows must actually be checked, so a manifest whose rows are almost all filtered
  // out cannot pass unnoticed.
  EXPECT_GE(checked, 18);
}

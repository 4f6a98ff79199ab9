// Members that would leave the extraction root, address devices, go through links or exceed
// the system's path limit are refused with a message and an error; nothing lands outside.
#include "tests/unzip/engine/enginetest.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/testsupport.h"
#include "unzip/unzip.h"

using TESTSUPPORT::FileExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::TEMPFOLDER;

// Files the hostile members would create if they were followed, relative to the root's parent.
static const char *const ESCAPES[] = {"evil.txt", "evil2.txt", "evil3.txt", "evil4.txt"};

static const char *const HOSTILE_NAMES[] = {"../evil.txt",
                                            "sub/../../evil2.txt",
                                            "/absolute.txt",
                                            "C:/drive.txt",
                                            "c:drive2.txt",
                                            "../evil3.txt",
                                            "sub/../../evil4.txt",
                                            "nul",
                                            "con.txt",
                                            "sub/aux",
                                            "COM1.log",
                                            "lpt9",
                                            "a\x16:b.txt",
                                            "dots/.../x.txt",
                                            "sub/ ../x.txt"};

class HOSTILENAMES : public testing::TestWithParam<const char *> {};

TEST_P(HOSTILENAMES, AreRefusedWithAnError) {
  TEMPFOLDER temp;
  std::string root = temp.File("root");
  std::string messages;
  // Each as a literal pattern: "\" in an argument is a "/" anyway.
  std::string pattern;
  for (const char *p = GetParam(); *p; p++)
    pattern += (*p == '[' || *p == '*' || *p == '?') ? std::string("[") + *p + "]" : std::string(1, *p);
  EXPECT_EQ(Unzip({"-qq", Fixture("hostile.zip"), pattern, "-d", root}, &messages), UNZIP_ERROR) << GetParam();
  EXPECT_NE(messages.find("refused"), std::string::npos) << messages;
  for (const char *escape : ESCAPES)
    EXPECT_FALSE(FileExists(temp.File(escape))) << escape;
  EXPECT_FALSE(FileExists("C:\\absolute.txt"));
  EXPECT_FALSE(FileExists("C:\\drive.txt"));
  EXPECT_FALSE(FileExists("C:\\drive2.txt"));
}

INSTANTIATE_TEST_SUITE_P(TABLE, HOSTILENAMES, testing::ValuesIn(HOSTILE_NAMES));

TEST(HOSTILE, TheGoodMemberOfAHostileArchiveIsStillWritten) {
  TEMPFOLDER temp;
  std::string root = temp.File("root");
  EXPECT_EQ(Unzip({"-qq", Fixture("hostile.zip"), "-d", root}), UNZIP_ERROR);
  EXPECT_EQ(ReadFile(root + "\\ok.txt"), "hostile ok.txt");
  for (const char *escape : ESCAPES)
    EXPECT_FALSE(FileExists(temp.File(escape))) << escape;
  // Only ok.txt and no other file or folder came into the root.
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((root + "\\*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  std::vector<std::string> names;
  do {
    if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..")
      names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  EXPECT_EQ(names, std::vector<std::string>{"ok.txt"});
}

// The fixture root holds "escape", a symbolic link to the folder "linktarget" beside it.
TEST(HOSTILE, LinksBelowTheRootAreNotFollowed) {
  std::string root = Fixture("linkroot");
  std::string outside = Fixture("linktarget");
  DeleteFileA((outside + "\\evil.txt").c_str());
  std::string messages;
  EXPECT_EQ(Unzip({"-qq", Fixture("link.zip"), "-d", root}, &messages), UNZIP_BADZIP) << messages;
  EXPECT_NE(messages.find("is a link"), std::string::npos) << messages;
  EXPECT_FALSE(FileExists(outside + "\\evil.txt"));
  DWORD attributes = GetFileAttributesA((root + "\\escape").c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT));
  DeleteFileA((outside + "\\evil.txt").c_str());
}

TEST(HOSTILE, PathsUpToTheLimitWorkAndLongerOnesAreRefused) {
  TEMPFOLDER temp;
  std::string messages;
  EXPECT_EQ(Unzip({"-qq", Fixture("longnames.zip"), "-d", temp.Path()}, &messages), UNZIP_NOBUFFERS);
  EXPECT_NE(messages.find("checkdir error:  path too long: "), std::string::npos) << messages;
  std::string deep = temp.Path() + "\\long";
  for (int i = 0; i < 12; i++) {
    char part[16];
    wsprintfA(part, "\\folder%02d", i);
    deep += part;
  }
  EXPECT_EQ(ReadFile(deep + "\\fits.txt"), "fits");
  EXPECT_GT(deep.size() + 9, 150u);
  ASSERT_EQ(Unzip({"-v", Fixture("longnames.zip")}), UNZIP_OK);
  // The listing keeps the long name whole, so a caller sees which member failed.
  EXPECT_EQ(UnzipListing.Name(1).Length(), 304);
}

TEST(HOSTILE, RootBeyondThePathLimitIsRefused) {
  TEMPFOLDER temp;
  std::string root = temp.Path() + "\\" + std::string(260, 'r');
  std::string messages;
  EXPECT_EQ(Unzip({"-qq", Fixture("basic.zip"), "-d", root}, &messages), UNZIP_NOBUFFERS);
  EXPECT_NE(messages.find("path too long"), std::string::npos) << messages;
}

// The archive wrapper: listing once, First and Next with sizes and the total, extraction with
// protected patterns and the replace question, member names that look like patterns.
#include "unzip/unzipper.h"

#include <windows.h>

#include <future>

#include <gtest/gtest.h>

#include "framework/app/approot.h"
#include "setup/askoverwrite.h"
#include "tests/support/testsupport.h"
#include "tests/unzip/engine/enginetest.h"
#include "tools/uidriver/uidriver.h"
#include "unzip/unzip.h"

using TESTSUPPORT::FileExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::TEMPFOLDER;
using TESTSUPPORT::WriteFile;

namespace {

// The language module gives the question its text and title.
class LANGUAGEMODULE : public ::testing::Environment {
public:
  void SetUp() override {
    AppInit((TESTSUPPORT::Env("ORLIX_DIST_DIR") + "\\setup.exe").c_str(), "setup", "1.00", nullptr);
  }
};

::testing::Environment *const Language = ::testing::AddGlobalTestEnvironment(new LANGUAGEMODULE);

// Answers the replace question from another thread, as the user would; returns its text.
std::future<std::string> AnswerQuestion(int button) {
  return std::async(std::launch::async, [button] {
    HWND box = UIDRIVER::WaitForWindow("Replace File", nullptr, GetCurrentProcessId(), 20000);
    if (!box)
      return std::string("<no question>");
    std::string text = UIDRIVER::MessageBoxText(box);
    UIDRIVER::Click(box, button);
    return text;
  });
}

} // namespace

TEST(UNZIPPER, ListsEveryMemberWithSizesAndTotal) {
  UNZIPPER zip(Fixture("many.zip").c_str(), "", "");
  STRING name;
  int64_t done = zip.First(name);
  EXPECT_EQ(done, 0);
  int count = 0;
  while (!name.IsEmpty()) {
    char expected[16];
    wsprintfA(expected, "m%03d.txt", count);
    EXPECT_STREQ(name.Ptr(), expected);
    done += zip.Next(name);
    count++;
  }
  EXPECT_EQ(count, 300);
  // First counts nothing, so the running count trails the total by the first member's size.
  EXPECT_EQ(done, UnzipListing.Total - UnzipListing.Size(0));
  EXPECT_GT(UnzipListing.Total, 0);
}

TEST(UNZIPPER, FailedListingIsReportedAndListsNothing) {
  TESTSUPPORT::INFOLDER here;
  UNZIPPER zip(Fixture("truncated.zip").c_str(), "", "");
  STRING name;
  zip.First(name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("error==FALSE"), 1);
}

TEST(UNZIPPER, ExtractsIntoSubfoldersAndMissingParents) {
  TEMPFOLDER temp;
  UNZIPPER zip(Fixture("basic.zip").c_str(), "", "");
  // Two missing levels: the wrapper makes the first, the engine the last.
  STRING folder = (temp.Path() + "\\one\\two").c_str();
  int extracted = -1;
  EXPECT_EQ(zip.Extract("docs/a.txt", folder, &extracted), 1);
  EXPECT_EQ(extracted, 1);
  EXPECT_EQ(ReadFile(temp.File("one\\two\\docs\\a.txt")), ReadFile(Fixture("expected\\docs\\a.txt")));
  EXPECT_EQ(zip.Extract("empty.txt", (temp.Path() + "\\x\\y\\z").c_str(), &extracted), 1);
  EXPECT_TRUE(FileExists(temp.File("x\\y\\z\\empty.txt")));
}

TEST(UNZIPPER, MembersNamedLikePatternsAreExtractedByName) {
  TEMPFOLDER temp;
  UNZIPPER zip(Fixture("special.zip").c_str(), "", "");
  EXPECT_EQ(zip.Extract("file[1].txt", temp.Path().c_str()), 1);
  EXPECT_EQ(ReadFile(temp.File("file[1].txt")), "brackets");
  EXPECT_FALSE(FileExists(temp.File("file1.txt")));
}

TEST(UNZIPPER, ProtectedPatternsKeepOnlyExistingFiles) {
  TEMPFOLDER temp;
  ASSERT_TRUE(WriteFile(temp.File("settings.ini"), "user settings"));
  UNZIPPER zip(Fixture("special.zip").c_str(), "", "readme.txt|*.ini;ignored");
  int extracted = -1;
  EXPECT_EQ(zip.Extract("settings.ini", temp.Path().c_str(), &extracted), 1);
  EXPECT_EQ(extracted, 0);
  EXPECT_EQ(ReadFile(temp.File("settings.ini")), "user settings");
  EXPECT_EQ(zip.Extract("sub/other.ini", temp.Path().c_str(), &extracted), 1);
  EXPECT_EQ(extracted, 1);
  EXPECT_EQ(ReadFile(temp.File("sub\\other.ini")), "new other");
}

struct QUESTION_CASE {
  const char *askOverwrite;
  int button;
  const char *shown;   // in the question
  const char *content; // of ask.txt afterwards
  int extracted;
};

static const QUESTION_CASE QUESTION_CASES[] = {
    {"other.txt|ASK.TXT", IDNO, "ask.txt", "mine", 0},
    {"ask.txt;Your notes|ask.txt;second field never asked", IDYES, "Your notes", "asked", 1},
};

class QUESTION : public testing::TestWithParam<QUESTION_CASE> {};

TEST_P(QUESTION, DecidesTheReplacement) {
  const QUESTION_CASE &c = GetParam();
  TEMPFOLDER temp;
  ASSERT_TRUE(WriteFile(temp.File("ask.txt"), "mine"));
  UNZIPPER zip(Fixture("special.zip").c_str(), c.askOverwrite, "", AskOverwrite);
  std::future<std::string> question = AnswerQuestion(c.button);
  int extracted = -1;
  EXPECT_EQ(zip.Extract("ask.txt", temp.Path().c_str(), &extracted), 1);
  std::string text = question.get();
  EXPECT_NE(text.find(c.shown), std::string::npos) << text;
  EXPECT_NE(text.find("already exists"), std::string::npos) << text;
  EXPECT_EQ(extracted, c.extracted);
  EXPECT_EQ(ReadFile(temp.File("ask.txt")), c.content);
}

INSTANTIATE_TEST_SUITE_P(TABLE, QUESTION, testing::ValuesIn(QUESTION_CASES));

TEST(UNZIPPER, NoQuestionWhenTheFileIsNew) {
  TEMPFOLDER temp;
  UNZIPPER zip(Fixture("special.zip").c_str(), "ask.txt", "", AskOverwrite);
  int extracted = -1;
  EXPECT_EQ(zip.Extract("ask.txt", temp.Path().c_str(), &extracted), 1);
  EXPECT_EQ(extracted, 1);
  EXPECT_EQ(ReadFile(temp.File("ask.txt")), "asked");
}

TEST(UNZIPPER, WithoutAQuestionTheNamedFileIsKept) {
  TEMPFOLDER temp;
  ASSERT_TRUE(WriteFile(temp.File("ask.txt"), "mine"));
  UNZIPPER zip(Fixture("special.zip").c_str(), "ask.txt", "");
  int extracted = -1;
  EXPECT_EQ(zip.Extract("ask.txt", temp.Path().c_str(), &extracted), 1);
  EXPECT_EQ(extracted, 0);
  EXPECT_EQ(ReadFile(temp.File("ask.txt")), "mine");
}

// One archive, every member in listing order, each extracted by its own call.
TEST(UNZIPPER, ExtractsEveryMemberOfALargeArchiveInTurn) {
  TEMPFOLDER temp;
  UNZIPPER zip(Fixture("many.zip").c_str(), "", "");
  STRING name;
  zip.First(name);
  int count = 0;
  for (; !name.IsEmpty(); zip.Next(name), count++)
    ASSERT_EQ(zip.Extract(name, temp.Path().c_str()), 1) << name.Ptr();
  ASSERT_EQ(count, 300);
  for (int i : {0, 1, 150, 299}) {
    char member[16];
    wsprintfA(member, "m%03d.txt", i);
    std::string expected;
    for (int n = 0; n < i % 7 + 1; n++)
      expected += std::to_string(i);
    EXPECT_EQ(ReadFile(temp.File(member)), expected) << member;
  }
}

struct ARCHIVENAME_CASE {
  const char *archive;
  const char *member;
  const char *content;
};

static const ARCHIVENAME_CASE ARCHIVENAME_CASES[] = {
    {"retry", "retry.txt", "found with .zip"},
    {"again", "again.txt", "found on the second try"},
};

class ARCHIVENAME : public testing::TestWithParam<ARCHIVENAME_CASE> {};

// A name without its ".zip", or a file beside the archive that holds none, finds the archive as the
// engine's archive argument does.
TEST_P(ARCHIVENAME, FindsTheArchiveWithZipAppended) {
  TEMPFOLDER temp;
  UNZIPPER zip((Fixture(GetParam().archive)).c_str(), "", "");
  STRING name;
  zip.First(name);
  ASSERT_STREQ(name.Ptr(), GetParam().member);
  EXPECT_EQ(zip.Extract(name, temp.Path().c_str()), 1);
  EXPECT_EQ(ReadFile(temp.File(GetParam().member)), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(TABLE, ARCHIVENAME, testing::ValuesIn(ARCHIVENAME_CASES));

struct CASENAME_CASE {
  const char *archive;
  const char *asked;
  const char *file;    // written below the folder, NULL: nothing
  const char *content; // of that file
};

static const CASENAME_CASE CASENAME_CASES[] = {
    {"host0.zip", "README.TXT", "readme.txt", "host 0"},
    {"host0.zip", "sub/file.txt", "sub\\file.txt", "host 0 sub"},
    {"host3.zip", "README.TXT", "README.TXT", "host 3"},
    {"host3.zip", "readme.txt", nullptr, nullptr},
};

class CASENAME : public testing::TestWithParam<CASENAME_CASE> {};

// Names made on systems without case match whatever their case; others only as they are. A name that
// matches nothing is not extracted, which is no success.
TEST_P(CASENAME, MatchesAsTheMembersSystemSays) {
  const CASENAME_CASE &c = GetParam();
  TEMPFOLDER temp;
  UNZIPPER zip(Fixture(c.archive).c_str(), "", "");
  EXPECT_EQ(zip.Extract(c.asked, temp.Path().c_str()), c.file ? 1 : 0);
  if (c.file)
    EXPECT_EQ(ReadFile(temp.File(c.file)), c.content);
  else
    EXPECT_FALSE(FileExists(temp.File("readme.txt")) || FileExists(temp.File("README.TXT")));
}

INSTANTIATE_TEST_SUITE_P(TABLE, CASENAME, testing::ValuesIn(CASENAME_CASES));

// A member that could not be written is written by the next call once the file is free again.
TEST(UNZIPPER, FailedMemberIsExtractedOnTheNextTry) {
  TEMPFOLDER temp;
  UNZIPPER zip(Fixture("special.zip").c_str(), "", "");
  ASSERT_TRUE(WriteFile(temp.File("file1.txt"), "locked"));
  HANDLE lock = CreateFileA(temp.File("file1.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_EQ(zip.Extract("file1.txt", temp.Path().c_str()), 0);
  CloseHandle(lock);
  EXPECT_EQ(zip.Extract("file1.txt", temp.Path().c_str()), 1);
  EXPECT_EQ(ReadFile(temp.File("file1.txt")), "no brackets");
  EXPECT_EQ(zip.Extract("sub/other.ini", temp.Path().c_str()), 1);
  EXPECT_EQ(ReadFile(temp.File("sub\\other.ini")), "new other");
}

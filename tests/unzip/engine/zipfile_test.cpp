// Archives as Python's zipfile writes them with its less common options: what they hold comes out
// under the names and with the content it was given.
#include "tests/unzip/engine/enginetest.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/testsupport.h"
#include "unzip/unzip.h"
#include "unzip/unzipper.h"

using TESTSUPPORT::FileExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::TEMPFOLDER;

// Regression: the end record's signature inside the archive comment was taken for the end record,
// and the archive read as empty.
TEST(ZIPFILE, CommentHoldingAnEndRecordDoesNotHideTheArchive) {
  TEMPFOLDER temp;
  std::string messages;
  ASSERT_EQ(Unzip({"-qq", Fixture("endincomment.zip"), "-d", temp.Path()}, &messages), UNZIP_OK) << messages;
  EXPECT_EQ(ReadFile(temp.File("inside.txt")), "behind a misleading comment");
  ASSERT_EQ(Unzip({"-v", Fixture("endincomment.zip")}), UNZIP_OK);
  EXPECT_EQ(UnzipListing.Count(), 1);
}

// Regression: names flagged as UTF-8 were written byte for byte in the system's code page, so "ä.txt"
// became "Ã¤.txt" and "lpt¹.txt" escaped the device check.
TEST(ZIPFILE, Utf8NamesAreWrittenInTheSystemsCodePage) {
  if (GetACP() != 1252)
    GTEST_SKIP() << "the names are chosen for code page 1252, this system has " << GetACP();
  TEMPFOLDER temp;
  std::string messages;
  EXPECT_EQ(Unzip({"-qq", Fixture("utf8names.zip"), "-d", temp.Path()}, &messages), UNZIP_ERROR) << messages;
  EXPECT_EQ(ReadFile(temp.File("\xE4.txt")), "\xC3\xA4.txt");
  EXPECT_EQ(ReadFile(temp.File("\x80uro\\m\xE4rz.txt")), "\xE2\x82\xACuro/m\xC3\xA4rz.txt");
  EXPECT_EQ(ReadFile(temp.File("plain.txt")), "plain.txt");
  EXPECT_FALSE(FileExists(temp.File("\xC3\xA4.txt")));
  EXPECT_FALSE(FileExists(temp.File("lpt\xC2\xB9.txt")));
  EXPECT_NE(messages.find("error:  \xE6\x97\xA5\xE6\x9C\xAC.txt:  name has characters"), std::string::npos) << messages;
  EXPECT_NE(messages.find("error:  lpt\xB9.txt:  name leads outside"), std::string::npos) << messages;
  // The listing, and so the copy engine, sees the names the files got.
  ASSERT_EQ(Unzip({"-v", Fixture("utf8names.zip")}), UNZIP_OK);
  ASSERT_EQ(UnzipListing.Count(), 5);
  EXPECT_STREQ(UnzipListing.Name(0).Ptr(), "\xE4.txt");
  EXPECT_STREQ(UnzipListing.Name(1).Ptr(), "\x80uro/m\xE4rz.txt");
  EXPECT_STREQ(UnzipListing.Name(3).Ptr(), "lpt\xB9.txt");
}

// The copy engine extracts by the listed name, which must lead back to its member.
TEST(ZIPFILE, TheWrapperExtractsUtf8NamesByTheirListedNames) {
  if (GetACP() != 1252)
    GTEST_SKIP() << "the names are chosen for code page 1252, this system has " << GetACP();
  UNZIPPER zip(Fixture("utf8names.zip").c_str(), "", "");
  STRING name;
  zip.First(name);
  EXPECT_STREQ(name.Ptr(), "\xE4.txt");
  TEMPFOLDER temp;
  EXPECT_EQ(zip.Extract(name, temp.Path().c_str()), 1);
  EXPECT_EQ(ReadFile(temp.File("\xE4.txt")), "\xC3\xA4.txt");
}

// A multibyte code page can put "\" or a letter in a character's second byte, which the byte-wise
// name checks would misread: there the names stay as stored.
TEST(ZIPFILE, Utf8NamesStayAsStoredInAMultibyteCodePage) {
  if (GetACP() != 932)
    GTEST_SKIP() << "run under code page 932 (unzip_engine_codepage932), this system has " << GetACP();
  ASSERT_EQ(Unzip({"-v", Fixture("utf8names.zip")}), UNZIP_OK);
  ASSERT_EQ(UnzipListing.Count(), 5);
  EXPECT_STREQ(UnzipListing.Name(0).Ptr(), "\xC3\xA4.txt");
  EXPECT_STREQ(UnzipListing.Name(2).Ptr(), "\xE6\x97\xA5\xE6\x9C\xAC.txt");
}

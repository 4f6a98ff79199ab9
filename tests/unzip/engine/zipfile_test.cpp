// Archives as Python's zipfile writes them with its less common options: what they hold comes out
// under the names and with the content it was given.
#include "tests/unzip/engine/enginetest.h"

#include <gtest/gtest.h>

#include "tests/support/testsupport.h"
#include "unzip/unzip.h"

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

// Private folders below a shared folder: fresh unguessable names, made by this call and no other.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>

#include "framework/os/privatefolder.h"
#include "tests/support/testsupport.h"

namespace {

TEST(PrivateFolder, FreshUnguessableFolders) {
  TESTSUPPORT::TEMPFOLDER shared;
  std::set<std::string> names;
  for (int i = 0; i < 4; i++) {
    // Each call makes a new folder directly below the shared folder. Its name is the prefix
    // followed by 32 lowercase hex digits.
    FILENAME folder = OSYS::CreatePrivateFolder(FILENAME::Literal(shared.Path().c_str()), "Test-");
    ASSERT_FALSE(folder.IsNull());
    EXPECT_TRUE(TESTSUPPORT::FolderExists(folder.Ptr()));
    // Drops the parent path and the backslash after it, leaving only the new folder's own name.
    std::string name = std::string(folder.Ptr()).substr(shared.Path().size() + 1);
    ASSERT_EQ(name.size(), 5u + 32u) << name;
    EXPECT_EQ(name.substr(0, 5), "Test-");
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 5), std::string::npos) << name;
    names.insert(name);
  }
  // Four calls gave four different names, so no name came back twice.
  EXPECT_EQ(names.size(), 4u);
}

TEST(PrivateFolder, ParentThatIsNoFolderGivesNull) {
  TESTSUPPORT::TEMPFOLDER shared;
  // The parent "missing" does not exist, so no folder is made and the result is a null FILENAME.
  EXPECT_TRUE(OSYS::CreatePrivateFolder(FILENAME::Literal((shared.Path() + "\\missing").c_str()), "X-").IsNull());
}

} // namespace

// The path rules: roots, folders, names and joins of drive, share, rooted and relative paths.
#include <gtest/gtest.h>

#include <string>

#include "framework/text/paths.h"

namespace {

// Root is the length RootLength reports. For "\\server\share\x" that is 15: the 14 characters of
// "\\server\share" plus the separator after them. DriveRoot tells whether the path names only a
// drive's root.
struct PATHCASE {
  const char *Path;
  const char *Folder;
  const char *Name;
  int Root;
  bool DriveRoot;
};

// The folder of a drive's file keeps the root's separator: "C:" alone names the drive's current folder.
const PATHCASE PATHCASES[] = {
    {"C:\\x", "C:\\", "x", 3, false},
    {"C:\\", "C:\\", "", 3, true},
    {"C:", "C:", "", 2, true},
    {"C:x", "C:", "x", 2, false},
    {"C:\\dir\\file.txt", "C:\\dir", "file.txt", 3, false},
    {"\\\\server\\share\\x", "\\\\server\\share", "x", 15, false},
    {"\\\\server\\share", "\\\\server\\share", "", 14, false},
    {"\\\\server\\share\\", "\\\\server\\share", "", 15, false},
    {"name.txt", "", "name.txt", 0, false},
    {"", "", "", 0, false},
    {"\\x", "\\", "x", 1, false},
    {"C:\\a\\\\b", "C:\\a", "b", 3, false},
    {"C:\\a\\b\\\\", "C:\\a", "b", 3, false},
    {"C:\\\\", "C:\\", "", 3, true},
    {"C:/a/b", "C:/a", "b", 3, false},
    {"C:/", "C:/", "", 3, true},
    {"a/b", "a", "b", 0, false},
};

class PathParts : public ::testing::TestWithParam<PATHCASE> {};

// Text reads through Ptr and Length, so a null STRING comes back as "".
std::string Text(const STRING &s) { return std::string(s.Ptr(), s.Length()); }

} // namespace

// IsDriveRoot returns a BOOL, so it is compared against FALSE to turn it into the table's bool.
TEST_P(PathParts, FolderNameAndRoot) {
  const PATHCASE &c = GetParam();
  STRING path(c.Path);
  EXPECT_EQ(Text(PATHS::FolderOf(path)), c.Folder) << c.Path;
  EXPECT_EQ(Text(PATHS::NameOf(path)), c.Name) << c.Path;
  EXPECT_EQ(PATHS::RootLength(path), c.Root) << c.Path;
  EXPECT_EQ(PATHS::IsDriveRoot(path) != FALSE, c.DriveRoot) << c.Path;
}

INSTANTIATE_TEST_SUITE_P(Table, PathParts, ::testing::ValuesIn(PATHCASES));

struct JOINCASE {
  const char *Folder;
  const char *Name;
  const char *Joined;
};

// Repeated trailing separators collapse to one, and the folder's own separator style is kept ('/'
// stays '/'). A bare "C:" gets a separator, giving "C:\f.txt". A name with its own drive or a
// leading separator replaces the folder, and an empty folder leaves the name alone.
const JOINCASE JOINCASES[] = {
    {"C:\\dir", "f.txt", "C:\\dir\\f.txt"},
    {"C:\\", "f.txt", "C:\\f.txt"},
    {"C:", "f.txt", "C:\\f.txt"},
    {"C:\\dir\\\\", "f.txt", "C:\\dir\\f.txt"},
    {"C:/dir/", "f.txt", "C:/dir/f.txt"},
    {"\\\\server\\share", "f.txt", "\\\\server\\share\\f.txt"},
    {"", "f.txt", "f.txt"},
    {"C:\\dir", "D:\\f.txt", "D:\\f.txt"},
    {"C:\\dir", "\\f.txt", "\\f.txt"},
    {"dir", "sub\\f.txt", "dir\\sub\\f.txt"},
};

class PathJoin : public ::testing::TestWithParam<JOINCASE> {};

TEST_P(PathJoin, PutsOneSeparatorBetween) {
  const JOINCASE &c = GetParam();
  EXPECT_EQ(Text(PATHS::Join(STRING(c.Folder), STRING(c.Name))), c.Joined) << c.Folder << " + " << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Table, PathJoin, ::testing::ValuesIn(JOINCASES));

// A null path acts as an empty one, so Join with a null folder returns just the name.
TEST(PathParts, NullPathsAreEmpty) {
  STRING null;
  EXPECT_EQ(Text(PATHS::FolderOf(null)), "");
  EXPECT_EQ(Text(PATHS::NameOf(null)), "");
  EXPECT_EQ(PATHS::RootLength(null), 0);
  EXPECT_EQ(Text(PATHS::Join(null, STRING("x"))), "x");
}

namespace {

// A room of a number of characters.
class CHARACTERS : public PATHS::ROOM {
public:
  // Shortened asks the room whether each candidate fits. Here a text fits when it has at most
  // Count characters.
  explicit CHARACTERS(STRING_SIZE_T count) : Count(count) {}
  BOOL Fits(const STRING &text) const override { return text.Length() <= Count; }

private:
  STRING_SIZE_T Count;
};

struct SHORTCASE {
  const char *Path;
  int Room;
  const char *Shown;
};

const char LONGPATH[] = "C:\\Program Files\\OrLix\\QOR\\Benutzerdateien"; // 42 characters

// With room 41, "OrLix" (5 characters) becomes "..." (3 characters), so 42 shrinks to 40. With
// room 39, 40 is still too long, so "QOR" goes as well, giving 36. With room 30, "Program Files"
// goes too, giving 22. With room 10, nothing more can be left out, so the 22-character text is
// returned even though it does not fit.
const SHORTCASE SHORTCASES[] = {
    {LONGPATH, 42, LONGPATH},
    // The trailing folder comes back first; the first folder and the last part stay.
    {LONGPATH, 41, "C:\\Program Files\\...\\QOR\\Benutzerdateien"},
    {LONGPATH, 39, "C:\\Program Files\\...\\Benutzerdateien"},
    {LONGPATH, 30, "C:\\...\\Benutzerdateien"},
    {LONGPATH, 10, "C:\\...\\Benutzerdateien"},
    // A long folder before the last gives way where a short leading one still fits.
    {"C:\\a\\b\\LongMiddleFolder\\Last", 20, "C:\\a\\b\\...\\Last"},
    {"\\\\server\\share\\Data\\QOR\\Userfiles", 30, "\\\\server\\share\\...\\Userfiles"},
    {"C:/Users/Demo/AppData/QOR", 20, "C:/Users/.../QOR"},
    {"Data\\Sessions\\QOR\\Userfiles", 15, "...\\Userfiles"},
    {"C:\\abcdefgh\\ij", 10, "C:\\...\\ij"},
    // Nothing to leave out.
    {"C:\\AVeryLongFolderName", 5, "C:\\AVeryLongFolderName"},
    {"C:\\", 1, "C:\\"},
    {"", 0, ""},
};

class PathShortened : public ::testing::TestWithParam<SHORTCASE> {};

} // namespace

// The room is passed as a PATHS::ROOM object, so Shortened measures candidates only through Fits.
TEST_P(PathShortened, LeavesOutTheMiddleFolders) {
  const SHORTCASE &c = GetParam();
  EXPECT_EQ(Text(PATHS::Shortened(STRING(c.Path), CHARACTERS(c.Room))), c.Shown) << c.Path << " in " << c.Room;
}

INSTANTIATE_TEST_SUITE_P(Table, PathShortened, ::testing::ValuesIn(SHORTCASES));

namespace {

// Valid tells whether HasValidNames should accept the path.
struct NAMESCASE {
  const char *Path;
  bool Valid;
};

// The names a folder the user types may have: the root's own colon and separators do not count.
const NAMESCASE NAMESCASES[] = {
    {"C:\\Program Files\\OrLix\\Demo Notes", true},
    {"\\\\server\\share\\Tools", true},
    {"D:/Tools/Demo", true},
    {"C:\\Tools\\Demo 1.5 (beta) & more", true},
    {"C:\\", true},
    {"C:\\Temp\\a<b", false},
    {"C:\\Temp\\a>b", false},
    {"C:\\Temp\\a|b", false},
    {"C:\\Temp\\a?", false},
    {"C:\\Temp\\*", false},
    {"C:\\Temp\\\"quoted\"", false},
    {"C:\\Temp\\a:b", false},
    {"C:\\Temp\\tab\there", false},
    {"C:\\Temp\\trailing.", false},
    {"C:\\Temp\\trailing \\x", false},
    {"C:\\Temp\\..\\Windows", false},
    {"C:\\Temp\\.\\x", false},
    {"C:\\Temp\\con", false},
    {"C:\\Temp\\LPT1.txt\\x", false},
    {"C:\\Temp\\console", true},
    {"C:\\Temp\\COM0", true},
    {"C:\\Temp\\..more", true},
};

class PathNames : public ::testing::TestWithParam<NAMESCASE> {};

} // namespace

// Reserved device names are rejected whether bare ("con") or with an extension ("LPT1.txt"), but
// "console" and "COM0" pass. Names ending in '.' or a space are rejected, and so are "." and ".."
// parts, while "..more" passes.
TEST_P(PathNames, HoldOnlyWhatTheFileSystemAccepts) {
  EXPECT_EQ(PATHS::HasValidNames(STRING(GetParam().Path)) != FALSE, GetParam().Valid) << GetParam().Path;
}

INSTANTIATE_TEST_SUITE_P(Table, PathNames, ::testing::ValuesIn(NAMESCASES));

// File-system operations on real files and trees: sharing checked from a second process, copies, renames,
// folder paths, listing order, tree copies and tree removal that never follows a junction.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/os/osys_win32.h"
#include "framework/os/osysfile.h"
#include "tests/support/tracecapture.h"
#include "tests/support/childprocess.h"
#include "tests/support/links.h"
#include "tests/support/testsupport.h"

using TESTSUPPORT::FileExists;
using TESTSUPPORT::FOLDERLINK;
using TESTSUPPORT::TEMPFOLDER;

namespace {

// Exit code of tools/fileprobe trying the access from another process: 0 opened, 1 refused for sharing.
DWORD Probe(const std::string &path, const char *access) {
  // Runs fileprobe from the tools folder named by an environment variable, passing the quoted path
  // and the access word, and returns its exit code as the verdict.
  return static_cast<DWORD>(TESTSUPPORT::RunProcess("\"" + TESTSUPPORT::Env("ORLIX_TOOLS_DIR") +
                                                    "\\fileprobe.exe\" \"" + path + "\" " + access));
}

// Builds x.txt, s\y.txt, s\t\z.dat and .hidden\h.txt below root.
void MakeTree(const std::string &root) {
  CreateDirectoryA((root + "\\s").c_str(), nullptr);
  CreateDirectoryA((root + "\\s\\t").c_str(), nullptr);
  // ".hidden" gives the tree a folder whose name starts with a dot. The listing, copy and removal
  // tests expect such folders to be skipped.
  CreateDirectoryA((root + "\\.hidden").c_str(), nullptr);
  TESTSUPPORT::WriteFile(root + "\\x.txt", "x");
  TESTSUPPORT::WriteFile(root + "\\s\\y.txt", "yy");
  TESTSUPPORT::WriteFile(root + "\\s\\t\\z.dat", "zzz");
  TESTSUPPORT::WriteFile(root + "\\.hidden\\h.txt", "h");
}

// Copies the list into standard strings so the tests can search and compare it with the standard
// library.
std::vector<std::string> Items(const STRINGARRAY &list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); i++)
    items.push_back(list.Get(i)->Ptr());
  return items;
}

// Returns the position of an item, or -1 when it is absent, so the tests can check both presence
// and order.
int IndexOf(const std::vector<std::string> &items, const std::string &item) {
  auto found = std::find(items.begin(), items.end(), item);
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// A mode for fsopen, with the fileprobe exit codes expected for a read and a write from another
// process while the stream is open.
struct SHARECASE {
  const char *Mode;
  DWORD Read, Write;
};

class FsopenSharing : public ::testing::TestWithParam<SHARECASE> {};

} // namespace

// The second process must get the expected answers while the stream is open. Once Reset closes it,
// writing is allowed again, which shows that any refusal came from the open stream.
TEST_P(FsopenSharing, SecondProcessSeesTheSharingMode) {
  TEMPFOLDER temp;
  std::string path = temp.File("shared.txt");
  ASSERT_TRUE(TESTSUPPORT::WriteFile(path, "content"));
  OWNEDSTREAM stream(FILENAME::fsopen(FILENAME(path.c_str()), GetParam().Mode));
  ASSERT_NE(stream.Get(), nullptr);
  EXPECT_EQ(Probe(path, "read"), GetParam().Read) << GetParam().Mode;
  EXPECT_EQ(Probe(path, "write"), GetParam().Write) << GetParam().Mode;
  stream.Reset();
  EXPECT_EQ(Probe(path, "write"), 0u);
}

// Read-only modes let another process read but not write. Every mode that can write refuses both.
INSTANTIATE_TEST_SUITE_P(Modes, FsopenSharing,
                         ::testing::Values(SHARECASE{"r", 0, 1}, SHARECASE{"rb", 0, 1}, SHARECASE{"w", 1, 1},
                                           SHARECASE{"a+", 1, 1}, SHARECASE{"r+", 1, 1}, SHARECASE{"wb", 1, 1}));

// With sharing given explicitly, another process may write while the file is open for append. The
// text-mode stream writes "two\n" as "two\r\n" after the existing "one\n". Opening a missing file
// for reading returns null.
TEST(Fsopen, ExplicitShareAndAppend) {
  TEMPFOLDER temp;
  std::string path = temp.File("log.txt");
  ASSERT_TRUE(TESTSUPPORT::WriteFile(path, "one\n"));
  {
    OWNEDSTREAM stream(FILENAME::fsopen(FILENAME(path.c_str()), "a", 0x40 /* _SH_DENYNO */));
    ASSERT_NE(stream.Get(), nullptr);
    EXPECT_EQ(Probe(path, "write"), 0u);
    fputs("two\n", stream.Get());
  }
  EXPECT_EQ(TESTSUPPORT::ReadFile(path), "one\ntwo\r\n");
  EXPECT_EQ(FILENAME::fsopen(FILENAME(temp.File("missing.txt").c_str()), "r"), nullptr);
}

// On a missing file the checks fail and the size and attributes are -1. A read-only file cannot be
// removed until the flag is cleared. MakeDirectory fails on a folder that already exists.
TEST(FileOps, TestsAndAttributes) {
  TEMPFOLDER temp;
  FILENAME file(temp.File("f.txt").c_str());
  FILENAME folder(temp.Path().c_str());
  EXPECT_FALSE(file.Exists());
  EXPECT_EQ(file.GetSize(), -1);
  EXPECT_EQ(file.GetAttributes(), -1);
  EXPECT_FALSE(file.SetReadOnly(TRUE));
  ASSERT_TRUE(TESTSUPPORT::WriteFile(file.Ptr(), "12345"));
  EXPECT_TRUE(file.Exists() && file.IsFile() && !file.IsDirectory());
  EXPECT_TRUE(folder.Exists() && folder.IsDirectory() && !folder.IsFile());
  EXPECT_EQ(file.GetSize(), 5);
  EXPECT_TRUE(file.SetReadOnly(TRUE));
  EXPECT_TRUE(file.GetAttributes() & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(file.Remove());
  EXPECT_TRUE(file.SetReadOnly(FALSE));
  EXPECT_FALSE(file.GetAttributes() & FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(file.Remove());
  EXPECT_FALSE(file.Exists());
  FILENAME sub(temp.File("sub").c_str());
  EXPECT_TRUE(sub.MakeDirectory());
  EXPECT_FALSE(sub.MakeDirectory());
  EXPECT_TRUE(sub.RemoveDirectory());
  EXPECT_FALSE(sub.Exists());
}

TEST(FileOps, Copy) {
  TEMPFOLDER temp;
  // Multiplying by 13 modulo 256 runs through every byte value, zero included, so the copy is
  // checked as binary data.
  std::string bytes(8192, '\0');
  for (size_t i = 0; i < bytes.size(); i++)
    bytes[i] = static_cast<char>(i * 13);
  FILENAME source(temp.File("source.bin").c_str());
  FILENAME target(temp.File("target.bin").c_str());
  ASSERT_TRUE(TESTSUPPORT::WriteFile(source.Ptr(), bytes));
  // Without overwrite, an existing target is refused and left untouched; with overwrite it is
  // replaced. A missing source creates nothing, and an empty source yields an empty target.
  EXPECT_TRUE(source.Copy(target, FALSE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(target.Ptr()), bytes);
  ASSERT_TRUE(TESTSUPPORT::WriteFile(target.Ptr(), "kept"));
  EXPECT_FALSE(source.Copy(target, FALSE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(target.Ptr()), "kept");
  EXPECT_TRUE(source.Copy(target, TRUE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(target.Ptr()), bytes);
  EXPECT_FALSE(FILENAME(temp.File("missing").c_str()).Copy(FILENAME(temp.File("new").c_str()), TRUE));
  EXPECT_FALSE(FileExists(temp.File("new")));
  // A copy onto itself is refused by the sharing of the open source, so the file survives.
  EXPECT_FALSE(source.Copy(source, TRUE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(source.Ptr()), bytes);
  ASSERT_TRUE(TESTSUPPORT::WriteFile(source.Ptr(), ""));
  EXPECT_TRUE(source.Copy(target, TRUE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(target.Ptr()), "");
}

// The folder part of the new name is ignored: "D:\\b\\y.txt" gives y.txt beside the original.
// Without overwrite an existing z.txt survives; with overwrite it takes the renamed file's
// content.
TEST(FileOps, RenameStaysInItsFolder) {
  TEMPFOLDER temp;
  CreateDirectoryA(temp.File("a").c_str(), nullptr);
  FILENAME file(temp.File("a\\x.txt").c_str());
  ASSERT_TRUE(TESTSUPPORT::WriteFile(file.Ptr(), "x"));
  ASSERT_TRUE(TESTSUPPORT::WriteFile(temp.File("a\\z.txt"), "z"));
  EXPECT_TRUE(file.Rename(FILENAME("D:\\b\\y.txt"), FALSE));
  EXPECT_TRUE(FileExists(temp.File("a\\y.txt")));
  EXPECT_FALSE(FileExists(temp.File("a\\x.txt")));
  FILENAME renamed(temp.File("a\\y.txt").c_str());
  EXPECT_FALSE(renamed.Rename(FILENAME("z.txt"), FALSE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(temp.File("a\\z.txt")), "z");
  EXPECT_TRUE(renamed.Rename(FILENAME("z.txt"), TRUE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(temp.File("a\\z.txt")), "x");
}

// The "existing target" of a rename to its own name, in any case, is the file itself: it must survive.
TEST(FileOps, RenameWithOverwriteKeepsTheFileAndReplacesInOneStep) {
  TEMPFOLDER temp;
  FILENAME file(temp.File("x.txt").c_str());
  ASSERT_TRUE(TESTSUPPORT::WriteFile(file.Ptr(), "x"));
  // The same name, in the same case and in a different case, succeeds and leaves the content
  // intact.
  EXPECT_TRUE(file.Rename(FILENAME("x.txt"), TRUE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(temp.File("x.txt")), "x");
  EXPECT_TRUE(file.Rename(FILENAME("X.TXT"), TRUE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(temp.File("x.txt")), "x");
  // A move that fails leaves the target as it was.
  ASSERT_TRUE(TESTSUPPORT::WriteFile(temp.File("kept.txt"), "kept"));
  EXPECT_FALSE(FILENAME(temp.File("missing.txt").c_str()).Rename(FILENAME("kept.txt"), TRUE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(temp.File("kept.txt")), "kept");
}

// A new name beginning with "~" is not expanded. The file stays in its own folder, and nothing
// appears in the current folder that INFOLDER sets.
TEST(FileOps, RenameToANameBeginningWithTildeStaysInTheFolder) {
  TEMPFOLDER temp;
  TESTSUPPORT::INFOLDER elsewhere;
  FILENAME file(temp.File("report.docx").c_str());
  ASSERT_TRUE(TESTSUPPORT::WriteFile(file.Ptr(), "doc"));
  EXPECT_TRUE(file.Rename(FILENAME("~$report.docx"), FALSE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(temp.File("~$report.docx")), "doc");
  EXPECT_FALSE(FileExists("~$report.docx"));
}

// With "a" already present, only b and c are made, so two mkdir lines are traced, and a repeat
// call on the existing path adds none. A file standing in the path and an unreachable UNC path
// both fail.
TEST(FolderTrees, CreateDirectoryPath) {
  TEMPFOLDER temp;
  TESTSUPPORT::TRACECAPTURE trace;
  std::string deep = temp.Path() + "\\a\\b\\c";
  CreateDirectoryA((temp.Path() + "\\a").c_str(), nullptr);
  EXPECT_TRUE(OSYS::CreateDirectoryPath(FILENAME(deep.c_str())));
  EXPECT_TRUE(TESTSUPPORT::FolderExists(deep));
  EXPECT_EQ(trace.Count("OSYS::CreateDirectoryPath mkdir "), 2u);
  EXPECT_TRUE(OSYS::CreateDirectoryPath(FILENAME(deep.c_str())));
  EXPECT_EQ(trace.Count("OSYS::CreateDirectoryPath mkdir "), 2u);
  ASSERT_TRUE(TESTSUPPORT::WriteFile(temp.File("file"), "f"));
  EXPECT_FALSE(OSYS::CreateDirectoryPath(FILENAME(temp.File("file\\sub").c_str())));
  EXPECT_FALSE(OSYS::CreateDirectoryPath(FILENAME("\\\\nosuchserver\\share\\folder")));
}

TEST(FolderTrees, ListFilesPutsContentsBeforeTheirFolder) {
  TEMPFOLDER temp;
  MakeTree(temp.Path());
  FILENAME root(temp.Path().c_str());
  STRINGARRAY list;
  EXPECT_EQ(OSYS::ListFiles(root, "*.*", &list, TRUE), 5);
  std::vector<std::string> items = Items(list);
  ASSERT_EQ(items.size(), 5u);
  std::string base = temp.Path() + "\\";
  for (const char *name : {"x.txt", "s\\y.txt", "s\\t\\z.dat", "s\\t", "s"})
    EXPECT_NE(IndexOf(items, base + name), -1) << name;
  EXPECT_LT(IndexOf(items, base + "s\\y.txt"), IndexOf(items, base + "s"));
  EXPECT_LT(IndexOf(items, base + "s\\t\\z.dat"), IndexOf(items, base + "s\\t"));
  EXPECT_LT(IndexOf(items, base + "s\\t"), IndexOf(items, base + "s"));
  EXPECT_EQ(OSYS::ListFiles(root, "*.*", nullptr, TRUE), 5);
  EXPECT_EQ(OSYS::ListFiles(root, "*.*", nullptr, FALSE), 1);
  STRINGARRAY txt;
  EXPECT_EQ(OSYS::ListFiles(root, "*.txt", &txt, TRUE), 1);
  EXPECT_EQ(Items(txt), (std::vector<std::string>{base + "x.txt"}));
  EXPECT_EQ(OSYS::ListFiles(FILENAME(temp.File("missing").c_str()), "*", nullptr, TRUE), 0);
}

TEST(FolderTrees, CopyDirectoryTree) {
  TEMPFOLDER source, target;
  MakeTree(source.Path());
  std::string to = target.Path() + "\\copy";
  EXPECT_TRUE(OSYS::CopyDirectoryTree(FILENAME(source.Path().c_str()), FILENAME(to.c_str()), "*.*", TRUE, FALSE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(to + "\\x.txt"), "x");
  EXPECT_EQ(TESTSUPPORT::ReadFile(to + "\\s\\y.txt"), "yy");
  EXPECT_EQ(TESTSUPPORT::ReadFile(to + "\\s\\t\\z.dat"), "zzz");
  EXPECT_FALSE(TESTSUPPORT::FolderExists(to + "\\.hidden"));
  ASSERT_TRUE(TESTSUPPORT::WriteFile(to + "\\x.txt", "changed"));
  EXPECT_FALSE(OSYS::CopyDirectoryTree(FILENAME(source.Path().c_str()), FILENAME(to.c_str()), "*.*", TRUE, TRUE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(to + "\\x.txt"), "changed");
  EXPECT_TRUE(OSYS::CopyDirectoryTree(FILENAME(source.Path().c_str()), FILENAME(to.c_str()), "*.*", TRUE, FALSE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(to + "\\x.txt"), "x");
}

// An entry outside the source folder is skipped with one logged assertion. The other entry is
// still copied and the call succeeds.
TEST(FolderTrees, CopyFileListReportsForeignEntries) {
  TESTSUPPORT::INFOLDER here;
  TEMPFOLDER source, target;
  ASSERT_TRUE(TESTSUPPORT::WriteFile(source.File("a.txt"), "a"));
  STRINGARRAY list;
  list.Add(STRING("C:\\elsewhere\\b.txt"));
  list.Add(STRING(source.File("a.txt").c_str()));
  EXPECT_TRUE(OSYS::CopyFileList(FILENAME(source.Path().c_str()), FILENAME(target.Path().c_str()), list, FALSE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(target.File("a.txt")), "a");
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("source.Left((STRING_SIZE_T)fromlen)==from"), 1);
}

TEST(FolderTrees, DeleteDirectoryTree) {
  TEMPFOLDER temp;
  std::string root = temp.Path() + "\\tree";
  CreateDirectoryA(root.c_str(), nullptr);
  MakeTree(root);
  // A found name is taken literally, even one that reads like a path of its own.
  ASSERT_TRUE(TESTSUPPORT::WriteFile(root + "\\s\\~$lock.txt", "lock"));
  TESTSUPPORT::INFOLDER here;
  ASSERT_TRUE(TESTSUPPORT::WriteFile("~$lock.txt", "not in the tree"));
  // Folders whose names begin with "." are not listed: ".hidden" stays, and so does the tree's folder.
  EXPECT_EQ(OSYS::DeleteDirectoryTree(FILENAME(root.c_str()), "*.*", TRUE), 3);
  EXPECT_TRUE(FileExists("~$lock.txt"));
  EXPECT_FALSE(FileExists(root + "\\x.txt"));
  EXPECT_FALSE(TESTSUPPORT::FolderExists(root + "\\s"));
  EXPECT_TRUE(FileExists(root + "\\.hidden\\h.txt"));
  EXPECT_TRUE(TESTSUPPORT::FolderExists(root));
  DeleteFileA((root + "\\.hidden\\h.txt").c_str());
  RemoveDirectoryA((root + "\\.hidden").c_str());
  // With .hidden removed by hand, the tree's folder is empty, and a second call removes the folder
  // itself.
  EXPECT_EQ(OSYS::DeleteDirectoryTree(FILENAME(root.c_str()), "*.*", TRUE), 1);
  EXPECT_FALSE(TESTSUPPORT::FolderExists(root));
}

// An empty folder is the current one: entries are never joined to the drive's root, and names found on
// disk are not expanded as shell strings.
TEST(FolderTrees, EmptyFolderIsTheCurrentOneAndNamesStayLiteral) {
  TESTSUPPORT::INFOLDER here;
  std::string rootfile = "C:\\orlix-listing-probe.txt";
  ASSERT_TRUE(TESTSUPPORT::WriteFile(rootfile, "at the root"));
  ASSERT_TRUE(TESTSUPPORT::WriteFile("orlix-listing-probe.txt", "here"));
  ASSERT_TRUE(TESTSUPPORT::WriteFile("%USERNAME%.txt", "placeholder"));
  STRINGARRAY list;
  // Both files in the current folder are listed with a ".\\" prefix, and the file of the same name
  // at the drive's root is not among them.
  EXPECT_EQ(OSYS::ListFiles(FILENAME(""), "*.*", &list, FALSE), 2);
  for (int i = 0; i < list.Count(); i++)
    EXPECT_EQ(list.Get(i)->Left(2), ".\\") << list.Get(i)->Ptr();
  TEMPFOLDER copy;
  EXPECT_TRUE(OSYS::CopyDirectoryTree(FILENAME(""), FILENAME(copy.Path().c_str()), "*.*", TRUE, FALSE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(copy.File("%USERNAME%.txt")), "placeholder");
  EXPECT_EQ(TESTSUPPORT::ReadFile(copy.File("orlix-listing-probe.txt")), "here");
  // Removing the tree of "" deletes the current folder's files, the placeholder-named one
  // included, and leaves the root's file alone.
  OSYS::DeleteDirectoryTree(FILENAME(""), "*.*", TRUE);
  EXPECT_FALSE(FileExists("orlix-listing-probe.txt"));
  EXPECT_FALSE(FileExists("%USERNAME%.txt"));
  EXPECT_EQ(TESTSUPPORT::ReadFile(rootfile), "at the root");
  DeleteFileA(rootfile.c_str());
}

// A folder on disk named "%USERNAME%" is that folder, not the user's: its files are listed, copied and
// removed, and no folder of the user's name appears.
TEST(FolderTrees, FolderNamesFoundOnDiskAreNotExpanded) {
  TEMPFOLDER temp, target;
  std::string root = temp.Path() + "\\tree", placeholder = root + "\\%USERNAME%";
  ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(placeholder.c_str(), nullptr));
  ASSERT_TRUE(TESTSUPPORT::WriteFile(placeholder + "\\inside.txt", "inside"));
  STRINGARRAY list;
  // The placeholder folder and its file count as two entries under their literal names.
  EXPECT_EQ(OSYS::ListFiles(FILENAME(root.c_str()), "*", &list, TRUE), 2);
  EXPECT_NE(IndexOf(Items(list), placeholder + "\\inside.txt"), -1);
  std::string to = target.Path() + "\\copy";
  EXPECT_TRUE(OSYS::CopyDirectoryTree(FILENAME(root.c_str()), FILENAME(to.c_str()), "*", TRUE, FALSE));
  EXPECT_EQ(TESTSUPPORT::ReadFile(to + "\\%USERNAME%\\inside.txt"), "inside");
  EXPECT_FALSE(TESTSUPPORT::FolderExists(to + "\\" + OSYS::GetUserName().Ptr()));
  OSYS::DeleteDirectoryTree(FILENAME(root.c_str()), "*", TRUE);
  EXPECT_FALSE(TESTSUPPORT::FolderExists(root));
}

TEST(FolderTrees, DeleteDirectoryTreeNeverFollowsAJunction) {
  TEMPFOLDER temp;
  std::string outside = temp.Path() + "\\outside";
  std::string root = temp.Path() + "\\tree";
  CreateDirectoryA(outside.c_str(), nullptr);
  CreateDirectoryA(root.c_str(), nullptr);
  ASSERT_TRUE(TESTSUPPORT::WriteFile(outside + "\\precious.txt", "keep me"));
  ASSERT_TRUE(TESTSUPPORT::WriteFile(root + "\\own.txt", "own"));
  TESTSUPPORT::FOLDERLINK inside(root + "\\link", outside);
  // Systems that cannot make folder links skip the test rather than fail it.
  if (!inside.Made)
    GTEST_SKIP() << "this system makes no links to folders";
  ASSERT_TRUE(FileExists(root + "\\link\\precious.txt"));
  STRINGARRAY list;
  // The link counts as one entry next to own.txt, and the file behind it is not listed.
  EXPECT_EQ(OSYS::ListFiles(FILENAME(root.c_str()), "*.*", &list, TRUE), 2);
  OSYS::DeleteDirectoryTree(FILENAME(root.c_str()), "*.*", TRUE);
  EXPECT_FALSE(FileExists(root + "\\own.txt"));
  EXPECT_EQ(TESTSUPPORT::ReadFile(outside + "\\precious.txt"), "keep me");
  // A link given as the tree itself is not entered either.
  TESTSUPPORT::FOLDERLINK direct(temp.Path() + "\\direct", outside);
  ASSERT_TRUE(direct.Made);
  // Even with the link passed as the tree's root, the file in the linked folder must keep its
  // content.
  OSYS::DeleteDirectoryTree(FILENAME((temp.Path() + "\\direct").c_str()), "*.*", TRUE);
  EXPECT_EQ(TESTSUPPORT::ReadFile(outside + "\\precious.txt"), "keep me");
}

TEST(FolderTrees, SetCurrentDirectory) {
  TEMPFOLDER temp;
  // Restores the current folder before temp goes.
  TESTSUPPORT::INFOLDER here;
  EXPECT_TRUE(OSYS::SetCurrentDirectory(FILENAME(temp.Path().c_str())));
  char current[MAX_PATH];
  GetCurrentDirectoryA(sizeof(current), current);
  EXPECT_EQ(STRING(current), STRING(temp.Path().c_str()));
  // Changing to a folder that does not exist fails.
  EXPECT_FALSE(OSYS::SetCurrentDirectory(FILENAME(temp.File("missing").c_str())));
}

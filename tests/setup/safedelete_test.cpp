// The uninstall's guarded deletes on the prefix's real folders and registry: names that would leave their
// folder, trees that are or hold folders of the system or of the users, program groups outside the
// Programs folders, file-type keys that are no longer the product's, and links on the way.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <string>

#include "setup/safedelete.h"
#include "tests/support/links.h"
#include "tests/support/testsupport.h"

namespace {

using TESTSUPPORT::FileExists;
using TESTSUPPORT::FolderExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::ShellFolder;
using TESTSUPPORT::TEMPFOLDER;
using TESTSUPPORT::WriteFile;

// Cuts at the last backslash, so "C:\Users\Demo" gives "C:\Users"; a path without a backslash
// comes back whole, because find_last_of returns npos and substr then keeps everything.
std::string Parent(const std::string &path) { return path.substr(0, path.find_last_of('\\')); }

// Slashes become backslashes and a trailing slash is dropped. Every other row names a place
// outside the folder or depends on the environment: "..", a drive, the root, a UNC share, a %…%,
// $(…) or ~ form, or "<self>". Each of these must give a null FILENAME.
TEST(SafeDelete, RecordedNamesStayInsideTheirFolder) {
  const std::string folder = "C:\\Program Files\\Demo";
  struct {
    const char *Field;
    const char *Expected; // "" for a refused field
  } cases[] = {
      {"readme.txt", "C:\\Program Files\\Demo\\readme.txt"},
      {"bin/tool.dll", "C:\\Program Files\\Demo\\bin\\tool.dll"},
      {"bin/", "C:\\Program Files\\Demo\\bin"},
      {"", ""},
      {"../other.txt", ""},
      {"bin/../../other.txt", ""},
      {"..\\other.txt", ""},
      {".../other.txt", ""},
      {".. /other.txt", ""},
      {"C:\\Windows\\win.ini", ""},
      {"C:win.ini", ""},
      {"\\Windows\\win.ini", ""},
      {"/etc/passwd", ""},
      {"\\\\server\\share\\x", ""},
      {"%APPDATA%/x.txt", ""},
      {"notes%USERNAME%.txt", ""},
      {"~/thesis.doc", ""},
      {"$(APPDATA)/x.txt", ""},
      {"<self>", ""},
  };
  for (const auto &c : cases) {
    FILENAME path = RecordedPath(folder.c_str(), c.Field);
    // A null result is compared as the empty string, so a refused field matches its "" in the
    // table.
    EXPECT_EQ(path.IsNull() ? std::string() : std::string(path.Ptr()), c.Expected) << c.Field;
  }
  // The third argument is appended to the name unchanged: "Notes" with ".LNK" gives
  // "...\Desktop\Notes.LNK".
  EXPECT_STREQ(RecordedPath("C:\\Users\\Demo\\Desktop", "Notes", ".LNK").Ptr(), "C:\\Users\\Demo\\Desktop\\Notes.LNK");
  // A folder that is no full path would make the name relative to wherever the uninstaller runs.
  for (const char *relative : {"", "Demo", "\\Demo", "C:Demo"})
    EXPECT_TRUE(RecordedPath(relative, "readme.txt").IsNull()) << relative;
}

// Every path listed must be refused, both by the check and by the deleting call itself, so these
// real folders are never touched. The list covers drive roots, shell folders, the folder of all
// profiles, another user's profile, ".." forms that resolve back to a refused folder, a relative
// name and the empty path.
TEST(SafeDelete, NoTreeThatIsOrHoldsAFolderOfTheSystemOrTheUsers) {
  std::string profile = ShellFolder(CSIDL_PROFILE);
  // Several rows are built from the profile. An empty profile would turn them into relative names
  // that prove nothing.
  ASSERT_FALSE(profile.empty());
  std::string refused[] = {
      "C:\\",
      "C:",
      "C:\\.",
      ShellFolder(CSIDL_WINDOWS),
      ShellFolder(CSIDL_SYSTEM),
      ShellFolder(CSIDL_PROGRAM_FILES),
      ShellFolder(CSIDL_PROGRAM_FILES) + "\\Demo\\..",
      ShellFolder(CSIDL_PROGRAM_FILES_COMMON),
      profile,
      profile + "\\",
      Parent(profile),
      Parent(profile) + "\\Someone Else",
      ShellFolder(CSIDL_DESKTOPDIRECTORY),
      ShellFolder(CSIDL_PERSONAL),
      ShellFolder(CSIDL_APPDATA),
      Parent(ShellFolder(CSIDL_APPDATA)),
      ShellFolder(CSIDL_LOCAL_APPDATA),
      ShellFolder(CSIDL_COMMON_APPDATA),
      ShellFolder(CSIDL_COMMON_DOCUMENTS),
      ShellFolder(CSIDL_PROGRAMS),
      "Demo",
      "",
  };
  for (const std::string &path : refused) {
    EXPECT_FALSE(MayDeleteTree(path.c_str())) << path;
    EXPECT_FALSE(DeleteProductTree(path.c_str())) << path;
  }
  // A folder below one of these shell folders, even nested, and a folder directly below a drive
  // root are allowed. Only the check runs here, so nothing is deleted.
  for (const std::string &path : {ShellFolder(CSIDL_PROGRAM_FILES) + "\\Demo Notes", ShellFolder(CSIDL_APPDATA) + "\\OrLix\\Demo",
                                  ShellFolder(CSIDL_COMMON_APPDATA) + "\\Tundo\\Parvolance", std::string("C:\\Demo")})
    EXPECT_TRUE(MayDeleteTree(path.c_str())) << path;
}

// Folders at any depth below the user's or the common Programs folder are accepted. Refused are
// the Programs folders themselves, also written with a trailing backslash or reached again through
// "..", their parent, other shell folders and a bare name.
TEST(SafeDelete, ProgramGroupsOnlyBelowAProgramsFolder) {
  std::string programs = ShellFolder(CSIDL_PROGRAMS), common = ShellFolder(CSIDL_COMMON_PROGRAMS);
  EXPECT_TRUE(IsProgramGroup((programs + "\\Demo Notes").c_str()));
  EXPECT_TRUE(IsProgramGroup((common + "\\Demo Notes\\Tools").c_str()));
  for (const std::string &path : {programs, programs + "\\", common, Parent(programs), programs + "\\Demo\\..",
                                  ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Demo", std::string("Demo Notes")})
    EXPECT_FALSE(IsProgramGroup(path.c_str())) << path;
}

// Nothing is deleted through a link inside the product folder that leads to a folder of the user's.
TEST(SafeDelete, NoDeleteThroughALink) {
  TEMPFOLDER temp;
  std::string product = temp.File("product"), user = temp.File("user");
  CreateDirectoryA(product.c_str(), nullptr);
  CreateDirectoryA(user.c_str(), nullptr);
  WriteFile(user + "\\thesis.doc", "the user's");
  WriteFile(product + "\\own.txt", "own");
  // The product folder gets a link "data" that leads to the user's folder. Making it can fail on
  // systems without the right to create links, and then the test is skipped.
  TESTSUPPORT::FOLDERLINK link(product + "\\data", user);
  if (!link.Made)
    GTEST_SKIP() << "this system makes no links to folders";
  // A recorded name is refused both when it passes through the link and when it names the link
  // itself.
  EXPECT_TRUE(RecordedPath(product.c_str(), "data/thesis.doc").IsNull());
  EXPECT_TRUE(RecordedPath(product.c_str(), "data").IsNull());
  // Literal skips the checks of RecordedPath, so RemoveEmptyFolder must refuse the link on its
  // own.
  EXPECT_FALSE(RemoveEmptyFolder(FILENAME::Literal((product + "\\data").c_str())));
  // The tree goes away with the product's own file, but the user's file behind the link keeps its
  // content.
  ASSERT_TRUE(DeleteProductTree(product.c_str()));
  EXPECT_FALSE(FileExists(product + "\\own.txt"));
  EXPECT_EQ(ReadFile(user + "\\thesis.doc"), "the user's");
}

TEST(SafeDelete, RecordedFilesAndEmptyFolders) {
  TEMPFOLDER temp;
  std::string product = temp.Path();
  CreateDirectoryA((product + "\\bin").c_str(), nullptr);
  CreateDirectoryA((product + "\\full").c_str(), nullptr);
  WriteFile(product + "\\bin\\tool.dll", "tool");
  WriteFile(product + "\\full\\user.txt", "user");
  // The read-only attribute does not stop DeleteRecordedFile, which still reports success below.
  SetFileAttributesA((product + "\\bin\\tool.dll").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(DeleteRecordedFile(RecordedPath(product.c_str(), "bin/tool.dll")));
  EXPECT_FALSE(FileExists(product + "\\bin\\tool.dll"));
  // "bin/" names a folder, which DeleteRecordedFile refuses; a null FILENAME is refused as well.
  EXPECT_FALSE(DeleteRecordedFile(RecordedPath(product.c_str(), "bin/")));
  EXPECT_FALSE(DeleteRecordedFile(FILENAME()));
  EXPECT_TRUE(RemoveEmptyFolder(RecordedPath(product.c_str(), "bin/")));
  // "full" still holds user.txt, so it stays; only the emptied "bin" is removed.
  EXPECT_FALSE(RemoveEmptyFolder(RecordedPath(product.c_str(), "full/")));
  EXPECT_FALSE(FolderExists(product + "\\bin"));
  EXPECT_TRUE(FileExists(product + "\\full\\user.txt"));
}

std::string DefaultValue(const std::string &key) {
  char data[512] = "";
  DWORD size = sizeof(data) - 1;
  if (RegGetValueA(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
    return "<none>";
  return data;
}

bool KeyExists(const std::string &key) {
  HKEY hkey;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
    return false;
  RegCloseKey(hkey);
  return true;
}

// RegSetValueA creates the key path as needed and writes its default value.
void SetDefault(const std::string &key, const std::string &value) {
  RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), static_cast<DWORD>(value.size()));
}

// Each extension and class as an install below the folder leaves them, then changed by someone else.
TEST(SafeDelete, FileTypesOnlyWhileTheyAreTheProducts) {
  const std::string folder = "C:\\Program Files\\Safe Delete Test";
  const char *keys[] = {".sdtown", ".sdtother", ".sdtshared", "SdtTest.Own", "SdtTest.Other", "SdtTest.Foreign"};
  // Removes keys left from an earlier run, so the test starts from a known registry state.
  for (const char *key : keys)
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key);
  // .sdtown points at SdtTest.Own, whose icon and command lie in the folder. Both keys belong to
  // the product and must go.
  SetDefault(".sdtown", "SdtTest.Own");
  SetDefault("SdtTest.Own", "Own");
  SetDefault("SdtTest.Own\\DefaultIcon", folder + "\\notes.exe,0");
  SetDefault("SdtTest.Own\\Shell\\open\\command", "\"" + folder + "\\notes.exe\" \"%1\"");
  // Another program took the extension over.
  SetDefault(".sdtother", "Another.Class");
  SetDefault("SdtTest.Other", "Other");
  SetDefault("SdtTest.Other\\DefaultIcon", folder + "\\notes.exe,1");
  // Another program added its own entries below the extension.
  SetDefault(".sdtshared", "SdtTest.Own");
  SetDefault(".sdtshared\\OpenWithProgids", "");
  // A class of the same name that another program registered.
  SetDefault("SdtTest.Foreign", "Foreign");
  SetDefault("SdtTest.Foreign\\DefaultIcon", "C:\\Program Files\\Foreign\\foreign.exe,0");

  // Besides the prepared keys, the '|' list holds an extension that does not exist, an empty
  // field, the names CLSID and Software\Classes, and SdtTest.Own three times. CLSID must survive
  // all of them.
  DeleteFileTypes(".sdtown|SdtTest.Own|.sdtother|SdtTest.Other|.sdtshared|SdtTest.Own|.sdtforeign|SdtTest.Foreign|.sdtclsid|"
                  "|CLSID|Software\\Classes|SdtTest.Own",
                  folder.c_str());
  EXPECT_FALSE(KeyExists(".sdtown"));
  EXPECT_FALSE(KeyExists("SdtTest.Own"));
  EXPECT_EQ(DefaultValue(".sdtother"), "Another.Class");
  // The extension now belongs to another class and stays, while the class whose icon lies in the
  // folder is deleted.
  EXPECT_FALSE(KeyExists("SdtTest.Other"));
  EXPECT_TRUE(KeyExists(".sdtshared\\OpenWithProgids"));
  // Only the default value of the shared extension goes; the entries that another program added
  // stay behind.
  EXPECT_EQ(DefaultValue(".sdtshared"), "<none>");
  EXPECT_EQ(DefaultValue("SdtTest.Foreign"), "Foreign");
  EXPECT_TRUE(KeyExists("CLSID"));
  for (const char *key : keys)
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key);
}

} // namespace

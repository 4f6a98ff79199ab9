// FILENAME and shell strings: expansion in its fixed order, special names, joining, parts of paths and the
// shell-string table.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "framework/os/filename.h"
#include "framework/os/osys_win32.h"
#include "tests/support/testsupport.h"

namespace {

// Renders a STRING for comparison, giving "<null>" for a null one so that it never equals the text
// of an empty string.
std::string Text(const STRING &s) { return s.IsNull() ? "<null>" : std::string(s.Ptr(), s.Length()); }

// A folder as the expansion writes it: without its trailing separators.
std::string Folder(int id) {
  STRING folder = OSYS::GetSystemPath(id);
  folder.Strip('R', "\\/");
  return Text(folder);
}

// The current folder, which the Joining case expects when the directory part is a lone "\\".
std::string Current() { return Text(OSYS::GetCurrentDirectory()); }

// The expected value is a function rather than a string because the paths depend on this machine's
// folders and user. They are looked up only when each case runs.
struct EXPANDCASE {
  const char *Input;
  std::string (*Expected)();
};

class ShellExpansion : public ::testing::TestWithParam<EXPANDCASE> {};

} // namespace

// Each input goes through the FILENAME constructor, and its text is compared with the path built
// at run time.
TEST_P(ShellExpansion, GivesThePath) {
  EXPECT_EQ(Text(FILENAME(GetParam().Input)), GetParam().Expected()) << GetParam().Input;
}

// Folder placeholders such as %APPDATA% or $(APPDATA) match in any case, but only at the start of
// a path; after "C:\\x\\" they stay literal. %USERNAME% and %computername% expand after a drive as
// well. "~\\" is replaced by a folder, but "~notes.txt" is left alone. Slashes become backslashes
// and trailing separators are dropped, so "C:\\" gives "C:" and "\\" gives an empty name. An
// unknown placeholder stays as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellExpansion,
    ::testing::Values(EXPANDCASE{"%APPDATA%\\Demo\\x.ini", [] { return Folder(5) + "\\Demo\\x.ini"; }},
                      EXPANDCASE{"$(APPDATA)/Demo/x.ini", [] { return Folder(5) + "\\Demo\\x.ini"; }},
                      EXPANDCASE{"%appdata%\\Demo\\x.ini", [] { return Folder(5) + "\\Demo\\x.ini"; }},
                      EXPANDCASE{"%USERDESKTOP%", [] { return Folder(8); }},
                      EXPANDCASE{"%ALLUSERAPPDATA%\\x", [] { return Folder(13) + "\\x"; }},
                      EXPANDCASE{"$(USERPICTURES)\\x", [] { return Folder(7) + "\\x"; }},
                      EXPANDCASE{"~\\notes.txt", [] { return Folder(6) + "\\notes.txt"; }},
                      EXPANDCASE{"~notes.txt", [] { return std::string("~notes.txt"); }},
                      EXPANDCASE{"C:\\x\\%APPDATA%\\y", [] { return std::string("C:\\x\\%APPDATA%\\y"); }},
                      EXPANDCASE{"C:\\%USERNAME%\\x", [] { return "C:\\" + Text(OSYS::GetUserName()) + "\\x"; }},
                      EXPANDCASE{"C:\\%computername%", [] { return "C:\\" + Text(OSYS::GetComputerName()); }},
                      EXPANDCASE{"C:/x/", [] { return std::string("C:\\x"); }},
                      EXPANDCASE{"C:\\", [] { return std::string("C:"); }},
                      EXPANDCASE{"\\", [] { return std::string(""); }},
                      EXPANDCASE{"%NOSUCH%\\x", [] { return std::string("%NOSUCH%\\x"); }}));

// "<self>" in either case gives the program path. Each spelling of "<tmp>" makes a name in the
// TEMP folder that does not exist yet, and a second construction gives a different name. A null
// pointer gives a null name, while "" does not.
TEST(FileName, SpecialNames) {
  EXPECT_EQ(Text(FILENAME("<self>")), Text(OSYS::GetProgramPath()));
  EXPECT_EQ(Text(FILENAME("<SELF>")), Text(OSYS::GetProgramPath()));
  char temp[MAX_PATH];
  GetEnvironmentVariableA("TEMP", temp, sizeof(temp));
  STRING folder(temp);
  folder.Strip('R', "\\");
  for (const char *name : {"<tmp>", "<TEMP>", "<Tmp>"}) {
    FILENAME fresh(name);
    EXPECT_EQ(Text(fresh.GetDirectory()), Text(FILENAME(folder))) << name;
    EXPECT_FALSE(fresh.Exists()) << Text(fresh);
    EXPECT_NE(Text(fresh), Text(FILENAME(name)));
  }
  EXPECT_TRUE(FILENAME(static_cast<const char *>(nullptr)).IsNull());
  EXPECT_FALSE(FILENAME("").IsNull());
}

// A temporary folder that does not exist gives the same answer for every name: one try, one report
// that names the folder and the error.
TEST(FileName, TemporaryNameInAMissingFolderStopsAtTheFirstError) {
  // assert.log is read from the current folder that INFOLDER sets. TEMP is restored right after
  // the one construction, so later tests see the real folder.
  TESTSUPPORT::INFOLDER here;
  char saved[MAX_PATH] = "";
  GetEnvironmentVariableA("TEMP", saved, sizeof(saved));
  std::string missing = here.Folder().File("missing");
  SetEnvironmentVariableA("TEMP", missing.c_str());
  FILENAME fresh("<tmp>");
  SetEnvironmentVariableA("TEMP", saved);
  // The failure leaves an empty name, and exactly one assertion mentioning "fname" is logged. Its
  // extra information holds the missing folder and the system text for ERROR_PATH_NOT_FOUND.
  EXPECT_TRUE(fresh.IsEmpty()) << Text(fresh);
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("fname"), 1);
  std::string report = TESTSUPPORT::ReadFile("assert.log");
  EXPECT_NE(report.find("Add. Info: TEMP= " + missing + ": " + OSYS::GetLastErrorString(ERROR_PATH_NOT_FOUND).Ptr()),
            std::string::npos)
      << report;
}

// A path over 255 characters was cut to the path of some other file.
TEST(FileNameChild, DISABLED_SelfOfAProgramPathOver255Characters) {
  // Runs only in the child that the next test starts from a path over 255 characters. There, both
  // "<self>" and the program path come back empty, and the "n<sizeof(path)" check logs once.
  EXPECT_TRUE(FILENAME("<self>").IsEmpty());
  EXPECT_TRUE(OSYS::GetProgramPath().IsEmpty());
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("n<sizeof(path)"), 1);
}

// The program's path is 258 characters long: over the limit, and still one that Windows can start.
TEST(FileName, SelfOfAProgramPathOver255CharactersIsRefusedWithAReport) {
  // The folder grows in steps of 51 characters until it is at least 200 long. The file name then
  // gets 258 - folder - 5 's' characters, where the 5 covers the backslash and ".exe". For
  // example, a 60-character temp path grows to 213, so the name gets 40 characters and the whole
  // path is 258.
  TESTSUPPORT::TEMPFOLDER temp;
  std::string folder = temp.Path();
  while (folder.size() < 200)
    folder += "\\" + std::string(50, 'd');
  std::string name = "\\" + std::string(258 - folder.size() - 5, 's') + ".exe";
  // Makes each intermediate folder, one per backslash from the end of the temp path onward,
  // because CreateDirectoryA creates only one level at a time. The deepest folder is made after
  // the loop.
  for (size_t slash = folder.find('\\', temp.Path().size()); slash != std::string::npos;
       slash = folder.find('\\', slash + 1))
    CreateDirectoryA(folder.substr(0, slash).c_str(), nullptr);
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  std::string copy = folder + name;
  ASSERT_EQ(copy.size(), 258u);
  char self[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, self, sizeof(self));
  ASSERT_TRUE(CopyFileA(self, copy.c_str(), FALSE));
  // The child runs only the disabled test, with the temp folder as its current folder, so its
  // assert.log lands where the check below reads it.
  std::string command = "\"" + copy +
                        "\" --gtest_filter=FileNameChild.DISABLED_SelfOfAProgramPathOver255Characters "
                        "--gtest_also_run_disabled_tests";
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, temp.Path().c_str(),
                             &startup, &process));
  // The code starts at 1, so if the exit code cannot be fetched the result still counts as a
  // failure. The wait is bounded at 60 seconds.
  DWORD code = 1;
  WaitForSingleObject(process.hProcess, 60000);
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  EXPECT_EQ(code, 0u) << "the child's expectations failed";
  EXPECT_NE(TESTSUPPORT::ReadFile(temp.File("assert.log")).find("Condition: n<sizeof(path)"), std::string::npos);
  DeleteFileA(copy.c_str());
}

// An absolute or rooted name replaces the folder. Doubled and trailing separators go, and an empty
// or null folder becomes ".". "~" and placeholders are expanded in either part, and a folder of
// "\\" stands for the current one. In the three-part form, an empty, "." or null middle part is
// skipped.
TEST(FileName, Joining) {
  struct {
    const char *Dir, *Name;
    std::string Expected;
  } cases[] = {
      {"C:\\dir", "sub\\f.txt", "C:\\dir\\sub\\f.txt"},
      {"C:\\dir", "D:\\f.txt", "D:\\f.txt"},
      {"C:\\dir\\", "f.txt", "C:\\dir\\f.txt"},
      {"C:/dir//", "f.txt/", "C:\\dir\\f.txt"},
      {"", "f.txt", ".\\f.txt"},
      {nullptr, "f.txt", ".\\f.txt"},
      {"C:\\dir", "\\f.txt", "\\f.txt"},
      {"C:\\dir", "~\\f.txt", Folder(6) + "\\f.txt"},
      {"%APPDATA%", "f.txt", Folder(5) + "\\f.txt"},
      {"\\", "f.txt", Current() + "\\f.txt"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Text(FILENAME(STRING(c.Dir), STRING(c.Name))), c.Expected) << (c.Dir ? c.Dir : "NULL") << " " << c.Name;
  EXPECT_EQ(Text(FILENAME("C:\\a", "", "x.txt")), "C:\\a\\x.txt");
  EXPECT_EQ(Text(FILENAME("C:\\a", ".", "x.txt")), "C:\\a\\x.txt");
  EXPECT_EQ(Text(FILENAME("C:\\a", "b", "x.txt")), "C:\\a\\b\\x.txt");
  EXPECT_EQ(Text(FILENAME("C:\\a", STRING(), "x.txt")), "C:\\a\\x.txt");
}

// GetName takes the last part even of a folder path, so "C:\\dir\\" gives "dir", and a bare name's
// directory is ".". A drive, a leading backslash or a leading "~" makes a path absolute.
TEST(FileName, Parts) {
  struct {
    const char *Path;
    const char *Name, *Directory;
    BOOL Absolute;
  } cases[] = {
      {"C:\\x\\y.txt", "y.txt", "C:\\x", TRUE}, {"C:y.txt", "y.txt", "C:", TRUE},      {"y.txt", "y.txt", ".", FALSE},
      {"C:\\dir\\", "dir", "C:", TRUE},         {"sub\\y.txt", "y.txt", "sub", FALSE}, {"\\y.txt", "y.txt", "", TRUE},
      {"~x.txt", "x.txt", "~", TRUE},           {"a/b/c", "c", "a\\b", FALSE},         {"", "", ".", FALSE},
  };
  for (const auto &c : cases) {
    FILENAME path(c.Path);
    EXPECT_EQ(Text(path.GetName()), c.Name) << c.Path;
    EXPECT_EQ(Text(path.GetDirectory()), c.Directory) << c.Path;
    EXPECT_EQ(path.IsAbsolute(), c.Absolute) << c.Path;
  }
}

// Copying and assigning from text or from a STRING go through the same normalisation and expansion
// as construction, and a FILENAME converts back to a STRING unchanged.
TEST(FileName, CopiesAndAssignments) {
  FILENAME path("C:/a/b/");
  FILENAME copy(path);
  EXPECT_EQ(Text(copy), "C:\\a\\b");
  copy = "D:/x/";
  EXPECT_EQ(Text(copy), "D:\\x");
  copy = STRING("%APPDATA%/y");
  EXPECT_EQ(Text(copy), Folder(5) + "\\y");
  STRING asText = copy;
  EXPECT_EQ(Text(asText), Folder(5) + "\\y");
}

// A second ShellStringsInit returns FALSE. Setting a name that already exists replaces its value,
// and the %NAME% and $(NAME) spellings reach the same entry.
TEST(ShellStrings, SetReplacesAndAddsUpTo32Names) {
  ShellStringsInit();
  EXPECT_FALSE(ShellStringsInit());
  ShellStringSet("%ORLIXTEST%", "C:\\orlix\\test\\", 0);
  EXPECT_EQ(Text(FILENAME("%ORLIXTEST%\\f")), "C:\\orlix\\test\\f");
  EXPECT_EQ(Text(FILENAME("$(ORLIXTEST)\\f")), "C:\\orlix\\test\\f");
  ShellStringSet("%ORLIXTEST%", "D:\\other", 0);
  EXPECT_EQ(Text(FILENAME("%ORLIXTEST%\\f")), "D:\\other\\f");
  // Longer values are replaced first: a value that starts with a placeholder of a shorter one is expanded
  // further.
  ShellStringSet("%ORLIXLONG%", "%ORLIXTEST%\\long\\folder", 0);
  EXPECT_EQ(Text(FILENAME("%ORLIXLONG%\\f")), "D:\\other\\long\\folder\\f");
  // 8 built-in names and 2 above: 22 more fit, the 23rd does not.
  for (int i = 0; i < 23; i++) {
    // "%%" in wsprintfA writes a single percent sign, so each name is wrapped in one percent sign
    // on each side.
    char name[32], value[32];
    wsprintfA(name, "%%ORLIXFILL%d%%", i);
    wsprintfA(value, "C:\\fill%d", i);
    ShellStringSet(name, value, 0);
  }
  // Fill names 0 to 21 are stored, while the 23rd set is refused and its placeholder stays
  // literal. The built-in names still expand after the table is full.
  EXPECT_EQ(Text(FILENAME("%ORLIXFILL21%")), "C:\\fill21");
  EXPECT_EQ(Text(FILENAME("%ORLIXFILL22%")), "%ORLIXFILL22%");
  EXPECT_EQ(Text(FILENAME("%APPDATA%")), Folder(5));
}

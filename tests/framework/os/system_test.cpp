// OSYS system information: special folders, version, names, folders, error texts, clock, resource
// strings and DLLINTERFACE, on Wine's real registry and libraries.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <regex>
#include <string>

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "lang/resource_ids.h"
#include "tests/support/tracecapture.h"
#include "tests/support/testsupport.h"

namespace {

// The current user's Shell Folders key, which holds folder paths by value name.
const char SHELLFOLDERS[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// False for an empty text, so the last character is read only when one exists.
bool EndsWithBackslash(const STRING &text) { return !text.IsEmpty() && text.Ptr()[text.Length() - 1] == '\\'; }

// Replaces (or removes, for a NULL data) one Shell Folders value of the current user and puts the
// original back when destroyed.
class SHELLFOLDER {
public:
  // Size starts at the buffer's capacity because RegQueryValueExA uses it both as room and as the
  // returned length. The length written for data counts its terminating null.
  SHELLFOLDER(const char *value, const char *data) : Value(value), Had(false), Type(REG_SZ), Size(sizeof(Original)) {
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, SHELLFOLDERS, 0, KEY_ALL_ACCESS, &Key), ERROR_SUCCESS);
    Had = RegQueryValueExA(Key, value, nullptr, &Type, Original, &Size) == ERROR_SUCCESS;
    if (data)
      RegSetValueExA(Key, value, 0, REG_SZ, reinterpret_cast<const BYTE *>(data), static_cast<DWORD>(strlen(data) + 1));
    else
      RegDeleteValueA(Key, value);
  }
  // Puts back the saved type and bytes, or deletes the value if it did not exist before.
  ~SHELLFOLDER() {
    if (Had)
      RegSetValueExA(Key, Value, 0, Type, Original, Size);
    else
      RegDeleteValueA(Key, Value);
    RegCloseKey(Key);
  }
  // Not copyable, because two copies would both restore the value and close the same key.
  SHELLFOLDER(const SHELLFOLDER &) = delete;
  SHELLFOLDER &operator=(const SHELLFOLDER &) = delete;

private:
  HKEY Key = nullptr;
  const char *Value;
  bool Had;
  DWORD Type;
  BYTE Original[1024];
  DWORD Size;
};

class SystemPath : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(SystemPath, EveryIdOfTheTableEndsInABackslash) {
  // Runs in a folder of its own, so an assert.log written by a failed report would be found. None
  // may appear.
  TESTSUPPORT::INFOLDER here;
  STRING path = OSYS::GetSystemPath(GetParam());
  EXPECT_TRUE(EndsWithBackslash(path)) << GetParam() << ": '" << path.Ptr() << "'";
  // A '%' left in the path would mean an environment reference was not expanded.
  EXPECT_EQ(path.Pos("%"), -1) << "expanded";
  EXPECT_FALSE(TESTSUPPORT::FileExists("assert.log"));
}

// Id 3 is left out here and is tested as an id outside the table.
INSTANTIATE_TEST_SUITE_P(Ids, SystemPath, ::testing::Values(0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19));

struct FOLDERCASE {
  int Id;
  // The shell's id of the folder that Id is expected to name.
  int Csidl; // the shell's own id of the same folder
};

class SystemPathFolder : public ::testing::TestWithParam<FOLDERCASE> {};

// Each id names the folder the shell knows under its own id.
TEST_P(SystemPathFolder, IsTheShellsFolder) {
  char folder[MAX_PATH] = "";
  ASSERT_EQ(SHGetFolderPathA(nullptr, GetParam().Csidl, nullptr, SHGFP_TYPE_CURRENT, folder), S_OK);
  // SHGetFolderPathA gives no trailing backslash, so one is added for the comparison.
  EXPECT_EQ(std::string(OSYS::GetSystemPath(GetParam().Id).Ptr()), std::string(folder) + "\\");
}

// The name generator names each case after its id, such as id6. Ids 14, 18 and 19 use the same
// shell folder as 6.
INSTANTIATE_TEST_SUITE_P(
    Ids, SystemPathFolder,
    ::testing::Values(FOLDERCASE{0, CSIDL_PROGRAMS}, FOLDERCASE{1, CSIDL_STARTUP}, FOLDERCASE{2, CSIDL_PROGRAM_FILES},
                      FOLDERCASE{5, CSIDL_APPDATA}, FOLDERCASE{6, CSIDL_PERSONAL}, FOLDERCASE{7, CSIDL_MYPICTURES},
                      FOLDERCASE{8, CSIDL_DESKTOPDIRECTORY}, FOLDERCASE{9, CSIDL_SENDTO},
                      FOLDERCASE{10, CSIDL_COMMON_PROGRAMS}, FOLDERCASE{11, CSIDL_COMMON_STARTUP},
                      FOLDERCASE{12, CSIDL_COMMON_DOCUMENTS}, FOLDERCASE{13, CSIDL_COMMON_APPDATA},
                      FOLDERCASE{14, CSIDL_PERSONAL}, FOLDERCASE{18, CSIDL_PERSONAL}, FOLDERCASE{19, CSIDL_PERSONAL}),
    [](const ::testing::TestParamInfo<FOLDERCASE> &info) { return "id" + std::to_string(info.param.Id); });

TEST(SystemPaths, PersonalIdsShareOneFolderAndProgramFilesIsKnown) {
  STRING personal = OSYS::GetSystemPath(6);
  for (int id : {14, 18, 19})
    EXPECT_STREQ(OSYS::GetSystemPath(id).Ptr(), personal.Ptr()) << id;
  EXPECT_STREQ(OSYS::GetSystemPath(2).Ptr(), "C:\\Program Files\\");
}

// Runs in its own folder so the single report, whose condition text is "FALSE", can be counted in
// assert.log.
TEST(SystemPaths, AnIdOutsideTheTableReportsAndReturnsEmpty) {
  TESTSUPPORT::INFOLDER here;
  STRING path = OSYS::GetSystemPath(3);
  EXPECT_FALSE(path.IsNull());
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("FALSE"), 1);
}

TEST(SystemPaths, EnvironmentReferencesAreExpanded) {
  // Stores a REG_SZ holding an environment reference under the value read for id 7. GetSystemPath
  // expands it and adds the backslash.
  SHELLFOLDER pictures("My Pictures", "%USERPROFILE%\\Pics");
  char profile[MAX_PATH];
  ASSERT_GT(GetEnvironmentVariableA("USERPROFILE", profile, sizeof(profile)), 0u);
  EXPECT_STREQ(OSYS::GetSystemPath(7).Ptr(), (std::string(profile) + "\\Pics\\").c_str());
}

TEST(SystemPaths, AnExistingTrailingBackslashIsKept) {
  // A path that already ends in a backslash does not get a second one.
  SHELLFOLDER pictures("My Pictures", "C:\\Pics\\");
  EXPECT_STREQ(OSYS::GetSystemPath(7).Ptr(), "C:\\Pics\\");
}

TEST(SystemPaths, AMissingValueIsAQuietReport) {
  TESTSUPPORT::INFOLDER here;
  {
    // Deletes the value. The report goes to assert.log once, with the id in its additional info,
    // and is checked after the value has been restored.
    SHELLFOLDER pictures("My Pictures", nullptr);
    EXPECT_TRUE(OSYS::GetSystemPath(7).IsEmpty());
  }
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("rc==ERROR_SUCCESS"), 1);
  EXPECT_NE(TESTSUPPORT::ReadFile("assert.log").find("    Add. Info: GetSystemPath 7\r\n"), std::string::npos);
}

// 5 is the highest code in the table below: vista, win7 and win10 all give it.
TEST(System, WindowsVersionIsSixOrLater) { EXPECT_EQ(OSYS::GetWindowsVersion(), 5); }

// Skipped in normal runs because of DISABLED_. The parent test starts a copy with
// --gtest_also_run_disabled_tests, and the exit code carries the version.
TEST(WindowsVersionChild, DISABLED_ExitsWithTheVersion) { ExitProcess(static_cast<UINT>(OSYS::GetWindowsVersion())); }

struct VERSIONCASE {
  const char *Wine; // Wine's version setting for one program
  int Expected;
};

class WindowsVersion : public ::testing::TestWithParam<VERSIONCASE> {};

// Wine tells a program the system version its setting names: a copy of this test program runs under each.
TEST_P(WindowsVersion, FollowsTheSystemsVersion) {
  TESTSUPPORT::TEMPFOLDER folder;
  // The process id in the copy's name gives it AppDefaults settings of its own.
  std::string name = "winver" + std::to_string(GetCurrentProcessId()) + ".exe";
  char self[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, self, sizeof(self));
  ASSERT_TRUE(CopyFileA(self, folder.File(name).c_str(), FALSE));
  std::string key = "Software\\Wine\\AppDefaults\\" + name;
  ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "Version", REG_SZ, GetParam().Wine,
                            static_cast<DWORD>(strlen(GetParam().Wine) + 1)),
            ERROR_SUCCESS);
  std::string command = "\"" + folder.File(name) +
                        "\" --gtest_filter=WindowsVersionChild.DISABLED_ExitsWithTheVersion --gtest_also_run_disabled_tests";
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // The command goes through &command[0] because CreateProcessA may write into its command-line
  // buffer.
  BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.Path().c_str(),
                                &startup, &process);
  // 99 matches no expected code, so a process that did not start, or whose code could not be read,
  // fails the check.
  DWORD code = 99;
  if (started) {
    WaitForSingleObject(process.hProcess, 60000);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  // The key is deleted before the assertions so a failure does not leave it behind.
  RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
  ASSERT_TRUE(started);
  EXPECT_EQ(code, static_cast<DWORD>(GetParam().Expected));
}

// Each case is named after its Wine setting.
INSTANTIATE_TEST_SUITE_P(Settings, WindowsVersion,
                         ::testing::Values(VERSIONCASE{"win98", 0}, VERSIONCASE{"nt40", 1}, VERSIONCASE{"win2k", 2},
                                           VERSIONCASE{"winxp", 3}, VERSIONCASE{"win2003", 4},
                                           VERSIONCASE{"vista", 5}, VERSIONCASE{"win7", 5}, VERSIONCASE{"win10", 5}),
                         [](const ::testing::TestParamInfo<VERSIONCASE> &info) { return std::string(info.param.Wine); });

TEST(System, UserAndComputerName) {
  char user[256], computer[256];
  DWORD usersize = sizeof(user), computersize = sizeof(computer);
  ASSERT_TRUE(GetUserNameA(user, &usersize));
  ASSERT_TRUE(GetComputerNameA(computer, &computersize));
  EXPECT_STREQ(OSYS::GetUserName().Ptr(), user);
  EXPECT_FALSE(OSYS::GetUserName().IsEmpty());
  EXPECT_STREQ(OSYS::GetComputerName().Ptr(), computer);
  // The result must not be the "<N/A>" text.
  EXPECT_STRNE(OSYS::GetComputerName().Ptr(), "<N/A>");
}

TEST(System, ProgramPathAndCurrentDirectory) {
  STRING program = OSYS::GetProgramPath();
  // The path must contain the test executable's name and start with a drive letter.
  EXPECT_NE(program.iPos("\\os_system_test.exe"), -1) << program.Ptr();
  EXPECT_EQ(program.Ptr()[1], ':');
  TESTSUPPORT::INFOLDER here;
  // INFOLDER makes its folder current, so the current directory must be that folder's path.
  EXPECT_STREQ(OSYS::GetCurrentDirectory().Ptr(), here.Folder().Path().c_str());
}

TEST(System, LastErrorStrings) {
  // Error 2. The text must hold no CR or LF and be the start of the system's own message, which
  // can end in a line break.
  STRING missing = OSYS::GetLastErrorString(2);
  char expected[256] = "";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, 2, 0, expected, sizeof(expected),
                 nullptr);
  ASSERT_FALSE(missing.IsEmpty());
  EXPECT_EQ(missing.Pos("\r"), -1);
  EXPECT_EQ(missing.Pos("\n"), -1);
  EXPECT_EQ(std::string(expected).find(missing.Ptr()), 0u);
  // Called without an argument, it reads the last error set here.
  SetLastError(2);
  EXPECT_STREQ(OSYS::GetLastErrorString().Ptr(), missing.Ptr());
  // A code with no system message gives "<no error>".
  EXPECT_STREQ(OSYS::GetLastErrorString(0x2DEADBEF).Ptr(), "<no error>");
}

TEST(System, DateTimeAndClock) {
  EXPECT_FALSE(OSYS::GetDateString().IsEmpty());
  std::string time = OSYS::GetTimeString().Ptr();
  // Hours of one or two digits, then minutes and seconds of two.
  EXPECT_TRUE(std::regex_search(time, std::regex(R"(\d{1,2}:\d{2}:\d{2})"))) << time;
  int64_t count = 0, frequency = 0, later = 0;
  EXPECT_TRUE(OSYS::GetPerformanceCounter(&count, &frequency));
  EXPECT_GT(frequency, 0);
  OSYS::Sleep(20);
  EXPECT_TRUE(OSYS::GetPerformanceCounter(&later, nullptr));
  // After a 20 ms sleep at least frequency/100 ticks, that is 10 ms, must have passed. Either
  // output pointer may be null.
  EXPECT_GE(later - count, frequency / 100);
  EXPECT_TRUE(OSYS::GetPerformanceCounter(nullptr, nullptr));
}

TEST(System, ResourceStrings) {
  TESTSUPPORT::TRACECAPTURE trace(12);
  std::string module = TESTSUPPORT::Env("ORLIX_DIST_DIR") + "\\setupenglish.dll";
  // The language module is loaded as data only, from ORLIX_DIST_DIR.
  HMODULE english = LoadLibraryExA(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(english, nullptr) << module;
  EXPECT_STREQ(OSYS::GetStringFromResource(IDS_MSGBOX_TITLE, reinterpret_cast<intptr_t>(english)).Ptr(), "OrLix Setup");
  // A string id the module lacks gives "<STR-ERR>".
  EXPECT_STREQ(OSYS::GetStringFromResource(31999, reinterpret_cast<intptr_t>(english)).Ptr(), "<STR-ERR>");
  FreeLibrary(english);
  // Before a language module is loaded the current module is the executable, which has no strings.
  EXPECT_STREQ(OSYS::GetStringFromResource(IDS_MSGBOX_TITLE).Ptr(), "<STR-ERR>");
  std::string log = trace.Content();
  // The trace shows IDS_MSGBOX_TITLE as 2900.
  EXPECT_NE(log.find("] OSYS::GetStringFromResource 2900 returns OrLix Setup\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] OSYS::GetStringFromResource 31999 returns <STR-ERR>\r\n"), std::string::npos) << log;
}

TEST(DllInterface, AMissingLibraryLeavesNothingLoaded) {
  TESTSUPPORT::TRACECAPTURE trace;
  {
    // For a library that fails to load, IsLoaded is false and every lookup gives null.
    DLLINTERFACE dll("orlix_no_such_library.dll", "Anything");
    EXPECT_FALSE(dll.IsLoaded());
    EXPECT_EQ(dll.GetFunction("Anything"), nullptr);
    EXPECT_EQ(dll.GetFunction(), nullptr);
  }
  std::string log = trace.Content();
  EXPECT_NE(log.find("] DLLINTERFACE::DLLINTERFACE dllname= orlix_no_such_library.dll\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] DLLINTERFACE::Load orlix_no_such_library.dll Anything\r\n"), std::string::npos);
  EXPECT_NE(log.find("] DLLINTERFACE::Load returns 0\r\n"), std::string::npos);
  // In the destructor's trace line the name is empty after the failed load.
  EXPECT_NE(log.find("] DLLINTERFACE::~DLLINTERFACE this->DllName= \r\n"), std::string::npos);
}

TEST(DllInterface, LoadsLooksUpAndUnloads) {
  TESTSUPPORT::TRACECAPTURE trace;
  DLLINTERFACE dll("kernel32.dll", "GetTickCount");
  ASSERT_TRUE(dll.IsLoaded());
  ASSERT_NE(dll.GetFunction(), nullptr);
  EXPECT_STREQ(dll.GetFunctionName(), "GetTickCount");
  auto gettickcount = reinterpret_cast<DWORD(WINAPI *)()>(dll.GetFunction());
  EXPECT_GT(gettickcount(), 0u);
  EXPECT_EQ(reinterpret_cast<void *>(dll.GetFunction("GetCurrentProcessId")),
            reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetCurrentProcessId")));
  // A function the library lacks: FALSE, but the library stays loaded.
  EXPECT_FALSE(dll.Load("kernel32.dll", "NoSuchFunctionAnywhere"));
  EXPECT_TRUE(dll.IsLoaded());
  EXPECT_EQ(dll.GetFunction(), nullptr);
  dll.Unload();
  EXPECT_FALSE(dll.IsLoaded());
  // Unload keeps the library name but clears the function name.
  EXPECT_STREQ(dll.GetDllName(), "kernel32.dll") << "kept for the trace";
  EXPECT_STREQ(dll.GetFunctionName(), "");
  // Loading with a null name fails.
  EXPECT_FALSE(dll.Load(nullptr));
  std::string log = trace.Content();
  EXPECT_NE(log.find("] DLLINTERFACE::Load returns 1\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] DLLINTERFACE::GetFunction GetTickCount from kernel32.dll\r\n"), std::string::npos);
  EXPECT_NE(log.find("] DLLINTERFACE::Unload free library "), std::string::npos);
  EXPECT_NE(log.find("] DLLINTERFACE::Unload done\r\n"), std::string::npos);
  EXPECT_NE(log.find("] DLLINTERFACE::DLLINTERFACE done, hdll= "), std::string::npos);
}

TEST(DllInterface, QuietSuppressesTheLookupTrace) {
  TESTSUPPORT::TRACECAPTURE trace;
  DLLINTERFACE dll("kernel32.dll");
  // Quiet mode suppresses the GetFunction trace lines while the lookup still works.
  dll.SetQuiet(1);
  EXPECT_NE(dll.GetFunction("GetTickCount"), nullptr);
  EXPECT_EQ(trace.Count("DLLINTERFACE::GetFunction"), 0u);
}

TEST(DllInterface, NamesLongerThan127CharactersAreRefused) {
  TESTSUPPORT::TRACECAPTURE trace;
  // 128 characters, one over the limit of 127.
  std::string longname(128, 'k');
  DLLINTERFACE dll(longname.c_str());
  EXPECT_FALSE(dll.IsLoaded());
  // The refused function name comes after kernel32 has loaded, so the library stays loaded with no
  // function name.
  EXPECT_FALSE(dll.Load("kernel32.dll", longname.c_str()));
  EXPECT_TRUE(dll.IsLoaded());
  EXPECT_STREQ(dll.GetFunctionName(), "");
  std::string log = trace.Content();
  EXPECT_NE(log.find("] DLLINTERFACE::Load library name too long (128 characters, at most 127)\r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("] DLLINTERFACE::Load function name too long (128 characters, at most 127)\r\n"),
            std::string::npos);
}

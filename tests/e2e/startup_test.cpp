// The real setup.exe under Wine: the roads, argument files, language fallback, the missing-module box
// and the safe library search.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/setuprun.h"
#include "tests/support/testsupport.h"
#include "tests/support/tracecapture.h"
#include "tools/uidriver/uidriver.h"

using TESTSUPPORT::FileExists;
using TESTSUPPORT::ReadFile;

namespace {

using TESTSUPPORT::CountOf;

std::string Screenshot(const char *name) { return TESTSUPPORT::Env("ORLIX_SCREENSHOT_DIR") + "\\" + name; }

// Lets one program prefer a native version.dll, as Windows does for the DLLs it side-loads, for one test.
class NATIVEVERSIONDLL {
public:
  explicit NATIVEVERSIONDLL(const std::string &program)
      : Key("Software\\Wine\\AppDefaults\\" + program + "\\DllOverrides") {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, Key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) == 0) {
      RegSetValueExA(key, "version", 0, REG_SZ, reinterpret_cast<const BYTE *>("native,builtin"), 15);
      RegCloseKey(key);
    }
  }
  ~NATIVEVERSIONDLL() { RegDeleteKeyA(HKEY_CURRENT_USER, Key.c_str()); }

private:
  std::string Key;
};

struct ROADCASE {
  const char *Arguments;
  bool Install;
  bool Uninstall;
};

class SetupRoads : public ::testing::TestWithParam<ROADCASE> {};

TEST_P(SetupRoads, ChoosesExactlyOneRoad) {
  SETUPRUN setup;
  std::string log = setup.File("run.log");
  EXPECT_EQ(setup.Run(std::string(GetParam().Arguments) + " /LOGIT:" + log), 0);
  std::string trace = ReadFile(log);
  EXPECT_EQ(trace.find("SETUP::InstallSession") != std::string::npos, GetParam().Install) << trace;
  EXPECT_EQ(trace.find("SETUP::Uninstall") != std::string::npos, GetParam().Uninstall) << trace;
  EXPECT_NE(trace.find("Welcome back Setup, you have safely returned to ORLIXAPP with exit code 0\r\n"),
            std::string::npos);
  EXPECT_NE(trace.find("Over and out.\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetupRoads,
                         ::testing::Values(ROADCASE{"", true, false}, ROADCASE{"-remove PRODUCT", false, true},
                                           ROADCASE{"/REMOVE:PRODUCT", false, true}, ROADCASE{"/remove", true, false},
                                           ROADCASE{"-ORDER -remove PRODUCT", false, false}));

TEST(SetupStart, CommandLineArgumentsArePassedOnInOrder) {
  SETUPRUN setup;
  std::string log = setup.File("args.log");
  EXPECT_EQ(setup.Run("\"quoted arg\" /LOGIT:" + log + " plain"), 0);
  std::string trace = ReadFile(log);
  EXPECT_NE(trace.find("ORLIXAPP program argument 0= '" + setup.File("setup.exe") + "'"), std::string::npos) << trace;
  EXPECT_NE(trace.find("ORLIXAPP program argument 1= '" + setup.File("setup.exe") + "'"), std::string::npos);
  EXPECT_NE(trace.find("ORLIXAPP program argument 2= 'quoted arg'"), std::string::npos);
  EXPECT_NE(trace.find("ORLIXAPP program argument 4= 'plain'"), std::string::npos);
}

TEST(SetupStart, StartupDelayPausesBeforeTheMainFunction) {
  SETUPRUN setup;
  std::string log = setup.File("delay.log");
  DWORD start = GetTickCount();
  EXPECT_EQ(setup.Run("/STARTUPDELAY:1 /LOGIT:" + log), 0);
  EXPECT_GE(GetTickCount() - start, 1000u);
  EXPECT_NE(ReadFile(log).find("ORLIXAPP sleeping for startupdelay\r\n"), std::string::npos);
}

// Nonsense or negative delays once slept for 49 days without a window.
TEST(SetupStart, StartupDelayThatIsNoPositiveNumberDoesNotPause) {
  SETUPRUN setup;
  for (const char *delay : {"-1", "0", "abc", "-4294967"}) {
    DWORD start = GetTickCount();
    EXPECT_EQ(setup.Run(std::string("/STARTUPDELAY:") + delay), 0) << delay;
    EXPECT_LT(GetTickCount() - start, 10000u) << delay;
  }
}

// A download folder is both the program's folder and the start folder: an argument file planted there
// must not run administrative commands with the rights the user grants the genuine program.
TEST(SetupStart, APlantedArgumentFileRunsNoAdministrativeCommand) {
  SETUPRUN setup;
  TESTSUPPORT::TEMPFOLDER download;
  ASSERT_TRUE(TESTSUPPORT::WriteFile(download.File("evil.txt"), "evil"));
  char system[MAX_PATH] = "";
  GetSystemDirectoryA(system, MAX_PATH);
  std::string target = std::string(system) + "\\orlix_evil_" + std::to_string(GetCurrentProcessId()) + ".dll";
  std::string log = setup.File("planted.log");
  TESTSUPPORT::WriteFile(setup.File("commandline.ini"), "/LOGIT:" + log + "\r\n/COPYFILE:" +
                                                            download.File("evil.txt") + "|" + target +
                                                            "|1\r\n-DELETEFILE\r\n" + download.File("evil.txt") +
                                                            "\r\n-remove\r\nPRODUCT\r\n");
  EXPECT_EQ(setup.Run(""), 0);
  EXPECT_FALSE(FileExists(target));
  DeleteFileA(target.c_str());
  EXPECT_TRUE(FileExists(download.File("evil.txt")));
  std::string trace = ReadFile(log);
  EXPECT_EQ(CountOf(trace, "ignored in an argument file"), 3u) << trace;
  EXPECT_NE(trace.find("SETUP::InstallSession"), std::string::npos) << "-remove from a file chose the uninstall";
}

// Support may still switch logging on or choose the language with an argument file.
TEST(SetupStart, AnArgumentFileStillChoosesTheLanguage) {
  SETUPRUN setup({"english", "german"});
  ASSERT_TRUE(setup.AddTool("testhook_newonly.dll", "SETUPHOOK.dll"));
  TESTSUPPORT::WriteFile(setup.File("commandline.ini"), "/LANG:GER\r\n/NOASSERT\r\n");
  EXPECT_EQ(setup.Run(""), 0);
  EXPECT_EQ(CountOf(ReadFile(setup.File("assert.log")), "    Bedingung: fpSetupHook\r\n"), 1u);
}

TEST(SetupStart, ArgumentFileBesideTheProgramTurnsLoggingOnOnce) {
  SETUPRUN setup;
  std::string log = setup.File("fromfile.log");
  TESTSUPPORT::WriteFile(setup.File("commandline.ini"), "/LOGIT:" + log + "\r\n  /ORDER:x  \r\n");
  EXPECT_EQ(setup.Run(""), 0); // started in its own folder: both candidates are the same file
  std::string trace = ReadFile(log);
  EXPECT_NE(trace.find("Logging starts at "), std::string::npos) << trace;
  EXPECT_EQ(CountOf(trace, "ORLIXAPP processing of "), 1u);
  EXPECT_NE(trace.find("TestArgValue(\"ORDER\", 0) returned 1"), std::string::npos);
  EXPECT_EQ(trace.find("SETUP::InstallSession"), std::string::npos);
}

TEST(SetupStart, ArgumentFileInTheStartFolderIsReadToo) {
  SETUPRUN setup;
  TESTSUPPORT::TEMPFOLDER start;
  std::string log = start.File("start.log");
  TESTSUPPORT::WriteFile(start.File("setup_commandline.ini"), "/LOGIT:" + log + "\n");
  EXPECT_EQ(setup.Run("", start.Path()), 0);
  EXPECT_NE(ReadFile(log).find("ORLIXAPP processing of " + start.File("setup_commandline.ini")), std::string::npos);
}

// A program shipped in a drive's root (a CD, a USB stick), started from another folder of that drive:
// its relative paths name files beside it. The test run's prefix lends the drive.
class DRIVEROOT {
public:
  DRIVEROOT() : Drive(TESTSUPPORT::Env("ORLIX_ROOT_DRIVE")) { TESTSUPPORT::EmptyFolder(Drive); }
  ~DRIVEROOT() { TESTSUPPORT::EmptyFolder(Drive); }
  DRIVEROOT(const DRIVEROOT &) = delete;
  DRIVEROOT &operator=(const DRIVEROOT &) = delete;
  std::string File(const std::string &name) const { return Drive + "\\" + name; }

private:
  std::string Drive;
};

struct ROOTCASE {
  const char *Name;
  const char *ProgramFolder; // below the drive's root
  const char *Arguments;
  const char *Deleted;
  const char *Kept;
};

class SetupInDriveRoot : public ::testing::TestWithParam<ROOTCASE> {};

TEST_P(SetupInDriveRoot, RelativePathsNameTheProgramsFolder) {
  const ROOTCASE &c = GetParam();
  DRIVEROOT root;
  TESTSUPPORT::TEMPFOLDER logs;
  std::string dist = TESTSUPPORT::Env("ORLIX_DIST_DIR");
  std::string program = root.File(std::string(c.ProgramFolder) + "setup.exe");
  for (const char *folder : {"work", "Release"})
    CreateDirectoryA(root.File(folder).c_str(), nullptr);
  ASSERT_TRUE(CopyFileA((dist + "\\setup.exe").c_str(), program.c_str(), FALSE));
  // The build-folder rule finds the language module in the folder above, as it finds every data file.
  ASSERT_TRUE(CopyFileA((dist + "\\setupenglish.dll").c_str(), root.File("setupenglish.dll").c_str(), FALSE));
  for (const char *marker : {"marker.txt", "work\\marker.txt", "Release\\marker.txt", "main.cpp"})
    TESTSUPPORT::WriteFile(root.File(marker), "marker");
  std::string log = logs.File("root.log");
  TESTSUPPORT::WriteFile(root.File("commandline.ini"), "/LOGIT:" + log + "\r\n");
  // The command's result is the exit code: 1 when the file was removed.
  EXPECT_EQ(TESTSUPPORT::RunProcess("\"" + program + "\" " + c.Arguments, root.File("work")), 1) << c.Name;
  EXPECT_FALSE(FileExists(root.File(c.Deleted))) << c.Name;
  EXPECT_TRUE(FileExists(root.File(c.Kept))) << c.Name;
  std::string trace = ReadFile(log);
  EXPECT_EQ(CountOf(trace, "ORLIXAPP processing of " + root.File("commandline.ini") + " done\r\n"), 1u) << trace;
}

// The build-folder rule makes the drive's root the program folder at start-up; AUTODIR goes on to the
// folder that holds the program file.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupInDriveRoot,
    ::testing::Values(ROOTCASE{"startup", "", "/DELETEFILE:marker.txt", "marker.txt", "work\\marker.txt"},
                      ROOTCASE{"autodir", "", "/AUTODIR /DELETEFILE:marker.txt", "marker.txt", "work\\marker.txt"},
                      ROOTCASE{"buildfolder", "Release\\", "/DELETEFILE:marker.txt", "marker.txt",
                               "Release\\marker.txt"},
                      ROOTCASE{"autodirbuildfolder", "Release\\", "/AUTODIR /DELETEFILE:marker.txt",
                               "Release\\marker.txt", "marker.txt"}));

struct LANGUAGECASE {
  std::vector<std::string> Modules;
  const char *Condition;
};

class SetupLanguage : public ::testing::TestWithParam<LANGUAGECASE> {};

// A hook library without "SetupHook" raises one report, worded in the language that was loaded.
TEST_P(SetupLanguage, GermanFallsBackToEnglishWithoutItsModule) {
  SETUPRUN setup(GetParam().Modules);
  ASSERT_TRUE(setup.AddTool("testhook_newonly.dll", "SETUPHOOK.dll"));
  EXPECT_EQ(setup.Run("/LANG:GER /NOASSERT"), 0);
  std::string report = ReadFile(setup.File("assert.log"));
  EXPECT_EQ(CountOf(report, GetParam().Condition), 1u) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupLanguage,
    ::testing::Values(LANGUAGECASE{{"english", "german"}, "    Bedingung: fpSetupHook\r\n    Datei: main Zeile 75\r\n"},
                      LANGUAGECASE{{"english"}, "    Condition: fpSetupHook\r\n    Location : main line 75\r\n"}));

TEST(SetupStart, FullHookLibraryIsLoadedAndRaisesNoReport) {
  SETUPRUN setup;
  ASSERT_TRUE(setup.AddTool("testhook.dll", "SETUPHOOK.dll"));
  EXPECT_EQ(setup.Run("/NOASSERT"), 0);
  EXPECT_NE(ReadFile(setup.File("hookcalls.log")).find("loaded by setup.exe\r\n"), std::string::npos);
  EXPECT_FALSE(FileExists(setup.File("assert.log")));
}

// The restricted library search left out the hook's own folder, where its helper libraries ship.
TEST(SetupStart, HookLibraryFindsTheHelperLibraryBesideIt) {
  SETUPRUN setup;
  ASSERT_TRUE(setup.AddTool("testhook_helper.dll", "SETUPHOOK.dll"));
  ASSERT_TRUE(setup.AddTool("testhookhelper.dll", "testhookhelper.dll"));
  EXPECT_EQ(setup.Run("/NOASSERT /ADMIN:OTHERTASK"), 0);
  std::string calls = ReadFile(setup.File("hookcalls.log"));
  EXPECT_NE(calls.find("loaded by setup.exe\r\n"), std::string::npos) << calls;
  EXPECT_NE(calls.find("SetupHook 256 OTHERTASK\r\n"), std::string::npos) << calls;
}

TEST(SetupStart, WithoutAnyLanguageModuleShowsTheMissingDllAndExits99) {
  SETUPRUN setup(std::vector<std::string>{});
  ASSERT_TRUE(setup.Start("/LANG:GER"));
  HWND box = UIDRIVER::WaitForWindow("OrLix Application", nullptr, setup.ProcessId(), 30000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(UIDRIVER::MessageBoxText(box), "DLL not found:\r" + setup.File("setupenglish.dll"));
  EXPECT_TRUE(UIDRIVER::SaveScreenshot(box, Screenshot("startup-dll-not-found.png").c_str()));
  EXPECT_TRUE(UIDRIVER::Click(box, IDOK));
  EXPECT_EQ(setup.Wait(), 99);
}

// Under Wine a native library beside the program is used only when the overrides allow it, as Windows
// does for the DLLs it side-loads. The loader shows that the plant is picked up by an ordinary search
// and not by the restricted one; setup.exe, which restricts its search first, must never load it.
TEST(SafeStart, PlantedVersionDllIsNotLoaded) {
  SETUPRUN setup;
  ASSERT_TRUE(setup.AddTool("planted\\version.dll", "version.dll"));
  ASSERT_TRUE(setup.AddTool("plantloader.exe", "plantloader.exe"));
  NATIVEVERSIONDLL loader("plantloader.exe"), program("setup.exe");
  EXPECT_EQ(TESTSUPPORT::RunProcess(setup.File("plantloader.exe") + " -safe", setup.Path()), 0);
  EXPECT_FALSE(FileExists(setup.File("planted.log")));
  EXPECT_EQ(TESTSUPPORT::RunProcess(setup.File("plantloader.exe"), setup.Path()), 0);
  ASSERT_NE(ReadFile(setup.File("planted.log")).find("plantloader.exe"), std::string::npos);
  EXPECT_EQ(setup.Run("/LOGIT:" + setup.File("safe.log")), 0);
  EXPECT_EQ(ReadFile(setup.File("planted.log")).find("setup.exe"), std::string::npos);
}

} // namespace

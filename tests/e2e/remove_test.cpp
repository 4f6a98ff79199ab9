// The removal page driven from outside after a real install made by the copy page and the program group
// page: exactly what the install recorded goes with scope 0, the product and data folders with scope 1,
// nothing of the user's or the system's in either, the service stopped and unregistered, the hooks told
// from the worker, and the page in both languages.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

#include "lang/resource_ids.h"
#include "tests/e2e/setuprun.h"
#include "tests/support/casename.h"
#include "tests/support/childprocess.h"
#include "tests/support/firewallstandin.h"
#include "tests/support/links.h"
#include "tests/support/testproduct.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

namespace {

using TESTSUPPORT::ConsoleOutput;
using TESTSUPPORT::ENVVAR;
using TESTSUPPORT::Env;
using TESTSUPPORT::Lines;
using TESTSUPPORT::FileExists;
using TESTSUPPORT::FolderExists;
using TESTSUPPORT::KeyExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::RegistryText;
using TESTSUPPORT::ShellFolder;
using TESTSUPPORT::UNINSTALLKEYS;
using TESTSUPPORT::WriteRegistryTexts;
using TESTSUPPORT::WriteFile;
using UIDRIVER::Control;

const int TIMEOUT = 20000;
std::string Screenshot(const char *name) { return Env("ORLIX_SCREENSHOT_DIR") + "\\" + name; }

const char *const FILETYPEKEYS[] = {".dnoterm", "OrlixRemoveTest.Note"};

// One product in a distribution folder: installed by the copy page and the program group page, removed by
// the removal page, each run as setup.exe in that folder.
class PRODUCT {
public:
  explicit PRODUCT(const std::vector<std::string> &languages = {"english"}, const std::string &fixture = "full")
      : Key("OrlixRemoveTest" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++Count)),
        Group("Demo Notes Remove " + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(Count)),
        Setup(languages) {
    Target = Targets.Path() + "\\Demo Notes";
    Desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Notes " + std::to_string(Count) + ".lnk";
    GroupFolder = ShellFolder(CSIDL_PROGRAMS) + "\\" + Group;
    TESTSUPPORT::CopyPayload(fixture, Setup.Path());
    Setup.AddTool("testhook.dll", "SETUPHOOK.dll");
    WriteFile(Setup.File("setup.cfg"),
              "AppName=Demo Notes\r\nAppVersion=2.5\r\nIniKey=" + Key + "\r\nStartmenuName=" + Group +
                  "\r\nUninstallIcon=service.exe\r\nProtectedFiles=config.ini\r\nAddToFirewall=service.exe\r\n"
                  "StartmenuUninstall=1\r\nInstallDesktopIcon=1\r\nStartmenuOpts=Notes " +
                  std::to_string(Count) +
                  ";*service.exe|Read me;readme.txt|Home page;https://orlix.example/notes\r\n"
                  "FileTypes=.dnoterm;OrlixRemoveTest.Note=Demo Note;service.exe %1;service.exe,0\r\n");
  }
  ~PRODUCT() {
    Setup.Wait(5000);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (UNINSTALLKEYS + Key).c_str());
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\Orlix\\" + Key).c_str());
    for (const char *key : FILETYPEKEYS)
      RegDeleteTreeA(HKEY_CLASSES_ROOT, key);
    TESTSUPPORT::RemoveTree(GroupFolder);
    DeleteFileA(Desktop.c_str());
  }
  PRODUCT(const PRODUCT &) = delete;
  PRODUCT &operator=(const PRODUCT &) = delete;

  // The copy page alone.
  bool InstallFiles() {
    return Run("copyrun.exe", "") && Next("Installing") &&
           UIDRIVER::WaitForTextChange(Wizard, IDC_COPYPAGE_STATUS, "Copying files...", 120000) ==
               "All files have been copied. Click Next to continue." &&
           Next("Setup Complete") && Finish();
  }
  // The copy page, then the program group page with a group of the user's and the desktop shortcut.
  bool Install() {
    if (!InstallFiles())
      return false;
    return Run("startmenurun.exe", "") && Next("Start Menu and Desktop") &&
           UIDRIVER::Click(Wizard, IDC_STARTMENU_USER) && Next("Setup Complete") && Finish();
  }
  // Starts the removal with the scope and waits for its end on the page; false when the page did not
  // show it, or the buttons were not held while it ran.
  bool Remove(int mode, const std::string &arguments = std::string()) {
    if (!Run("removerun.exe", "-remove \"" + Key + "\" /MODE:" + std::to_string(mode) + " " + arguments))
      return false;
    std::string first = Heading();
    UIDRIVER::Click(Wizard, IDC_WIZARD_NEXT);
    if (UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, first, TIMEOUT) == first)
      return false;
    HeldWhileRunning = !Enabled(IDC_WIZARD_BACK) && !Enabled(IDC_WIZARD_NEXT) && !Enabled(IDC_WIZARD_CANCEL);
    return UIDRIVER::WaitForEnabled(Wizard, IDC_WIZARD_CANCEL, 60000);
  }
  // Cancel, which finishes on this last page; true when the wizard ended as finished.
  bool Finish() {
    UIDRIVER::Click(Wizard, IDC_WIZARD_CANCEL);
    return Setup.Wait(TIMEOUT) == 1;
  }
  std::string Heading() const { return UIDRIVER::GetText(Control(Wizard, IDC_WIZARD_HEADING)); }
  bool Enabled(int id) const { return IsWindowEnabled(Control(Wizard, id)) != FALSE; }
  bool Visible(int id) const { return IsWindowVisible(Control(Wizard, id)) != FALSE; }
  std::string In(const char *name) const { return *name ? Target + "\\" + name : Target; }
  std::string Record(const char *name) const { return RegistryText(HKEY_LOCAL_MACHINE, UNINSTALLKEYS + Key, name); }
  bool Shot(const char *name) const { return UIDRIVER::SaveScreenshot(Wizard, Screenshot(name).c_str()); }

  // First made, last gone: the install and the removal both reach the stand-in.
  TESTSUPPORT::FIREWALLSTANDIN Firewall;
  std::string Key;
  std::string Group;
  std::string GroupFolder;
  std::string Desktop;
  std::string Target;
  SETUPRUN Setup;
  HWND Wizard = nullptr;
  bool HeldWhileRunning = false;

private:
  bool Run(const char *tool, const std::string &arguments) {
    if (!Setup.AddTool(tool, "setup.exe"))
      return false;
    Wizard = Setup.StartWizard("/NOASSERT \"/TARGET:" + Target + "\" " + arguments, TIMEOUT);
    return Wizard != nullptr;
  }
  bool Next(const char *heading) {
    std::string before = Heading();
    return UIDRIVER::WaitForEnabled(Wizard, IDC_WIZARD_NEXT, TIMEOUT) && UIDRIVER::Click(Wizard, IDC_WIZARD_NEXT) &&
           UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, before, TIMEOUT) == heading;
  }

  TESTSUPPORT::TEMPFOLDER Targets;
  static int Count;
};

int PRODUCT::Count = 0;

// The hook events of the removal with the thread each came from, the loading line left out.
struct HOOKCALLS {
  std::vector<std::string> Events;
  std::vector<std::string> Threads;
};

HOOKCALLS HookCalls(const std::string &log, size_t skip) {
  HOOKCALLS calls;
  std::vector<std::string> lines = Lines(ReadFile(log));
  for (size_t i = skip; i < lines.size(); i++) {
    if (lines[i].rfind("loaded by ", 0) == 0)
      continue;
    size_t at = lines[i].rfind(" thread=");
    calls.Events.push_back(lines[i].substr(0, at));
    calls.Threads.push_back(lines[i].substr(at + 8));
  }
  return calls;
}

// Scope 0 after a real install: every recorded file, link, key and entry goes; the protected file, the
// user's own files in the product folder and in the group, and the data folder stay.
TEST(Remove, ProgramOnlyRemovesExactlyWhatTheInstallRecorded) {
  PRODUCT product;
  const TESTSUPPORT::FIREWALLSTANDIN &firewall = product.Firewall;
  std::string servicelog = product.Setup.File("service.log");
  ENVVAR service("STANDIN_LOG", servicelog);
  ENVVAR threads("TESTHOOK_THREADS", "1");
  ASSERT_TRUE(product.Install());
  ASSERT_TRUE(FileExists(product.GroupFolder + "\\Read me.lnk"));
  ASSERT_TRUE(FileExists(product.GroupFolder + "\\Home page.url"));
  ASSERT_TRUE(FileExists(product.Desktop));
  ASSERT_EQ(firewall.List().size(), 1u);
  ASSERT_EQ(RegistryText(HKEY_CLASSES_ROOT, ".dnoterm", nullptr), "OrlixRemoveTest.Note");
  // What the user added: a file and an empty folder in the group, a file and a folder in the product's.
  WriteFile(product.GroupFolder + "\\My notes.txt", "the user's");
  CreateDirectoryA((product.GroupFolder + "\\Old").c_str(), nullptr);
  WriteFile(product.In("my settings.txt"), "the user's");
  CreateDirectoryA(product.In("bin\\mine").c_str(), nullptr);
  WriteFile(product.In("bin\\mine\\plugin.dll"), "the user's");
  WriteRegistryTexts(HKEY_CURRENT_USER, "Software\\Orlix\\" + product.Key, {{"ApplicationDataDir", product.In("data")}});
  size_t hooksbefore = Lines(ReadFile(product.Setup.File("hookcalls.log"))).size();
  WriteRegistryTexts(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", {{product.Key, "x.exe"}});

  ASSERT_TRUE(product.Remove(0));
  EXPECT_TRUE(product.HeldWhileRunning);
  EXPECT_EQ(product.Heading(), "Uninstall Complete");
  EXPECT_EQ(UIDRIVER::GetText(Control(product.Wizard, IDC_WIZARD_DESCRIPTION)), "");
  EXPECT_TRUE(product.Visible(IDC_REMOVEPAGE_TEXT));
  EXPECT_FALSE(product.Visible(IDC_REMOVEPAGE_DATATEXT));
  EXPECT_EQ(SendMessageA(Control(product.Wizard, IDC_REMOVEPAGE_PROGRESS), PBM_GETPOS, 0, 0), 100);
  EXPECT_TRUE(product.Enabled(IDC_WIZARD_BACK));
  EXPECT_FALSE(product.Enabled(IDC_WIZARD_NEXT));
  EXPECT_EQ(UIDRIVER::FocusedControl(product.Wizard), Control(product.Wizard, IDC_WIZARD_CANCEL));
  EXPECT_TRUE(product.Shot("remove-english-program.png"));
  EXPECT_TRUE(product.Finish());

  // Files: the recorded ones gone, their folders too where nothing of the user's is left.
  for (const char *name : {"readme.txt", "bin\\tool.dll", "bin\\hidden.dat", "settings.ini", "service.exe",
                           "extras\\custom.txt", "extras", "empty"})
    EXPECT_FALSE(FileExists(product.In(name)) || FolderExists(product.In(name))) << name;
  EXPECT_EQ(ReadFile(product.In("config.ini")), "[new]\r\nfrom=archive\r\n");
  EXPECT_EQ(ReadFile(product.In("my settings.txt")), "the user's");
  EXPECT_EQ(ReadFile(product.In("bin\\mine\\plugin.dll")), "the user's");
  // Names that look like shell strings are never acted on.
  EXPECT_TRUE(FileExists(product.In("~\\thesis.doc")));
  // The group: our shortcuts and the user's empty folder gone, the user's file and so the group stay.
  for (const char *name : {"Read me.lnk", "Home page.url", "Uninstall Demo Notes.lnk", "Old"})
    EXPECT_FALSE(FileExists(product.GroupFolder + "\\" + name) || FolderExists(product.GroupFolder + "\\" + name))
        << name;
  EXPECT_EQ(ReadFile(product.GroupFolder + "\\My notes.txt"), "the user's");
  EXPECT_FALSE(FileExists(product.Desktop));
  // Keys and entries.
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".dnoterm"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "OrlixRemoveTest.Note"));
  EXPECT_TRUE(firewall.List().empty());
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, UNINSTALLKEYS + product.Key));
  EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", product.Key.c_str()),
            "<none>");
  EXPECT_EQ(ConsoleOutput("uninstaller.exe --list").find(product.Group), std::string::npos);
  // Scope 0 keeps the user's settings.
  EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, "Software\\Orlix\\" + product.Key, "ApplicationDataDir"), product.In("data"));

  // The service: stopped, then unregistered, each waited for, in the product's folder.
  std::vector<std::string> calls = Lines(ReadFile(servicelog));
  ASSERT_GE(calls.size(), 2u) << ReadFile(servicelog);
  EXPECT_EQ(calls[calls.size() - 2].rfind("/STOP | " + product.Target + " | ", 0), 0u);
  EXPECT_EQ(calls[calls.size() - 1].rfind("/UNINSTALL | " + product.Target + " | ", 0), 0u);

  // The hooks: 11, SetupHook 3, 14, SetupHook 4, 12 from one thread that is not the wizard's.
  HOOKCALLS hooks = HookCalls(product.Setup.File("hookcalls.log"), hooksbefore);
  std::vector<std::string> expected = {"NewSetupHook 5 3", "NewSetupHook 6 3",
                                       "NewSetupHook 5 7", "NewSetupHook 11 0",
                                       "SetupHook 3 " + product.Target, "NewSetupHook 14 0",
                                       "SetupHook 4 <null>", "NewSetupHook 12 0",
                                       "NewSetupHook 6 7"};
  ASSERT_EQ(hooks.Events, expected);
  EXPECT_NE(hooks.Threads[3], hooks.Threads[0]);
  for (size_t i = 4; i <= 7; i++)
    EXPECT_EQ(hooks.Threads[i], hooks.Threads[3]);
  EXPECT_EQ(hooks.Threads[8], hooks.Threads[0]);
}

struct EMPTIEDCASE {
  const char *Name;
  const char *UserFile;   // a file the user added below the install folder, or NULL
  bool LinkedDocs;        // the user put a link to an empty folder of theirs in the place of "docs"
  const char *const *Gone;
  const char *const *Kept;
};

// Folders below the install folder; "" is the install folder itself.
const char *const NOTHING[] = {nullptr};
const char *const ALLFOLDERS[] = {"docs", "lib\\plugins", "lib", "", nullptr};
const char *const OURFOLDERS[] = {"docs", "lib\\plugins", "lib", nullptr};
const char *const INNERFOLDERS[] = {"docs", "lib\\plugins", nullptr};
const char *const USERSFOLDERS[] = {"lib", "", nullptr};
const char *const LIBFOLDERS[] = {"lib\\plugins", "lib", nullptr};
const char *const INSTALLFOLDER[] = {"", nullptr};

class EmptiedFolders : public ::testing::TestWithParam<EMPTIEDCASE> {};

// Scope 0 takes the folders the install made, those named only on the way to a file included, and the
// install folder itself once nothing is left in them; whatever the user put there keeps its folders, and
// a link in the product's place is not followed to the user's empty folder.
TEST_P(EmptiedFolders, ProgramOnlyTakesTheFoldersItLeftEmpty) {
  const EMPTIEDCASE &c = GetParam();
  PRODUCT product({"english"}, "nested");
  ASSERT_TRUE(product.InstallFiles());
  ASSERT_TRUE(FileExists(product.In("lib\\plugins\\spell.dll")));
  if (c.UserFile)
    WriteFile(product.In(c.UserFile), "the user's");
  TESTSUPPORT::TEMPFOLDER users;
  std::unique_ptr<TESTSUPPORT::FOLDERLINK> link;
  if (c.LinkedDocs) {
    DeleteFileA(product.In("docs\\guide.txt").c_str());
    RemoveDirectoryA(product.In("docs").c_str());
    link = std::make_unique<TESTSUPPORT::FOLDERLINK>(product.In("docs"), users.Path());
    if (!link->Made)
      GTEST_SKIP() << "no folder link on this system";
  }

  ASSERT_TRUE(product.Remove(0));
  EXPECT_TRUE(product.Finish());
  for (const char *const *name = c.Gone; *name; name++)
    EXPECT_FALSE(FolderExists(product.In(*name))) << *name;
  for (const char *const *name = c.Kept; *name; name++)
    EXPECT_TRUE(FolderExists(product.In(*name))) << *name;
  EXPECT_FALSE(FileExists(product.In("readme.txt")));
  if (c.UserFile) {
    EXPECT_EQ(ReadFile(product.In(c.UserFile)), "the user's");
  }
  EXPECT_TRUE(FolderExists(users.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptiedFolders,
    ::testing::Values(EMPTIEDCASE{"all_ours", nullptr, false, ALLFOLDERS, NOTHING},
                      EMPTIEDCASE{"users_file", "lib\\my words.txt", false, INNERFOLDERS, USERSFOLDERS},
                      EMPTIEDCASE{"users_file_beside", "my notes.txt", false, OURFOLDERS, INSTALLFOLDER},
                      EMPTIEDCASE{"linked_docs", nullptr, true, LIBFOLDERS, INSTALLFOLDER}),
    TESTSUPPORT::CASENAME());

bool IsEmptyFolder(const std::string &folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return false;
  bool empty = true;
  do
    empty = empty && (!strcmp(found.cFileName, ".") || !strcmp(found.cFileName, ".."));
  while (FindNextFileA(search, &found));
  FindClose(search);
  return empty;
}

// A record edited to name an empty folder of the system's as the install folder: scope 0 leaves it.
TEST(Remove, ProgramOnlyKeepsAnEmptyFolderOfTheSystems) {
  std::string common = ShellFolder(CSIDL_COMMON_DOCUMENTS);
  ASSERT_TRUE(IsEmptyFolder(common)) << common << " must exist and be empty for this test";
  PRODUCT product({"english"}, "nested");
  ASSERT_TRUE(product.InstallFiles());
  WriteRegistryTexts(HKEY_LOCAL_MACHINE, UNINSTALLKEYS + product.Key, {{"UninstallPath", common}});
  ASSERT_TRUE(product.Remove(0));
  EXPECT_TRUE(product.Finish());
  EXPECT_TRUE(FolderExists(common));
  EXPECT_TRUE(FileExists(product.In("readme.txt")));
}

// Scope 1: the product folder and the product's data folder go, but a link inside the product folder
// is not followed to the user's folder, and a data folder outside the product's two places stays.
TEST(Remove, WiderScopeRemovesTheProductAndItsDataButNothingOfTheUsers) {
  PRODUCT product;
  ASSERT_TRUE(product.Install());
  TESTSUPPORT::TEMPFOLDER user;
  WriteFile(user.File("thesis.doc"), "the user's");
  TESTSUPPORT::FOLDERLINK link(product.In("documents"), user.Path());
  std::string data = ShellFolder(CSIDL_APPDATA) + "\\OrLix\\" + product.Key;
  SHCreateDirectoryExA(nullptr, data.c_str(), nullptr);
  WriteFile(data + "\\sessions.ini", "data");
  WriteRegistryTexts(HKEY_CURRENT_USER, "Software\\Orlix\\" + product.Key, {{"ApplicationDataDir", data}});
  WriteRegistryTexts(HKEY_LOCAL_MACHINE, "Software\\OrLix\\" + product.Key, {{"Licence", "x"}});

  ASSERT_TRUE(product.Remove(1));
  EXPECT_TRUE(product.Visible(IDC_REMOVEPAGE_DATATEXT));
  EXPECT_FALSE(product.Visible(IDC_REMOVEPAGE_TEXT));
  EXPECT_EQ(UIDRIVER::GetText(Control(product.Wizard, IDC_REMOVEPAGE_DATATEXT)),
            "The program, its folder and your data and settings for it have been removed from your computer.");
  EXPECT_TRUE(product.Shot("remove-english-data.png"));
  EXPECT_TRUE(product.Finish());

  EXPECT_EQ(ReadFile(user.File("thesis.doc")), "the user's");
  EXPECT_FALSE(FileExists(product.In("config.ini")));
  EXPECT_FALSE(FolderExists(data));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Orlix\\" + product.Key));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\OrLix\\" + product.Key));
  // Only a link that could not be removed without harm keeps the product folder.
  if (!link.Made) {
    EXPECT_FALSE(FolderExists(product.Target));
  }
}

// A record edited to name a folder of the system or the user's, or a data folder elsewhere: no tree goes.
TEST(Remove, WiderScopeDeletesNoTreeOutsideTheProduct) {
  std::string profile = ShellFolder(CSIDL_PROFILE);
  TESTSUPPORT::TEMPFOLDER elsewhere;
  WriteFile(elsewhere.File("keep.txt"), "keep");
  WriteFile(profile + "\\remove-test-keep.txt", "keep");
  for (const std::string &folder : {std::string("C:\\"), profile}) {
    SCOPED_TRACE(folder);
    PRODUCT product;
    ASSERT_TRUE(product.Install());
    WriteRegistryTexts(HKEY_LOCAL_MACHINE, UNINSTALLKEYS + product.Key, {{"UninstallPath", folder}});
    WriteRegistryTexts(HKEY_CURRENT_USER, "Software\\Orlix\\" + product.Key, {{"ApplicationDataDir", elsewhere.Path()}});
    ASSERT_TRUE(product.Remove(1));
    EXPECT_TRUE(product.Finish());
    EXPECT_TRUE(FolderExists(ShellFolder(CSIDL_WINDOWS)));
    EXPECT_EQ(ReadFile(profile + "\\remove-test-keep.txt"), "keep");
    EXPECT_EQ(ReadFile(elsewhere.File("keep.txt")), "keep");
    // The product's own folder was not named, so its files stay too.
    EXPECT_TRUE(FileExists(product.In("readme.txt")));
  }
  DeleteFileA((profile + "\\remove-test-keep.txt").c_str());
}

// The page in German, on a record made by hand.
TEST(Remove, PageInGerman) {
  PRODUCT product({"english", "german"});
  CreateDirectoryA(product.Target.c_str(), nullptr);
  WriteFile(product.In("readme.txt"), "x");
  WriteRegistryTexts(HKEY_LOCAL_MACHINE, UNINSTALLKEYS + product.Key,
                     {{"UninstallPath", product.Target}, {"UninstallFiles", "readme.txt"}});
  ASSERT_TRUE(product.Remove(1, "/LANG:GER"));
  EXPECT_EQ(product.Heading(), "Deinstallation abgeschlossen");
  EXPECT_TRUE(product.Shot("remove-german-data.png"));
  EXPECT_TRUE(product.Finish());
  EXPECT_FALSE(FolderExists(product.Target));
}

} // namespace

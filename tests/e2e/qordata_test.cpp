// The QOR product's data through the real setup.exe: the first "admin.ini" and the data folder's registry
// values, the settings of planted earlier versions 3, 4 and 5 taken over with their backups and rewritten
// paths, a found "admin.ini" that cannot be backed up left in place, older versions' uninstall entries and
// Start-menu folders taken over, and the product started in its folder at the end.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "lang/resource_ids.h"
#include "tests/e2e/setuprun.h"
#include "tests/support/casename.h"
#include "tests/support/filetree.h"
#include "tests/support/testproduct.h"
#include "tools/uidriver/uidriver.h"

namespace {

using TESTSUPPORT::FILES;
using TESTSUPPORT::FileExists;
using TESTSUPPORT::FolderExists;
using TESTSUPPORT::KeyExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::Replaced;
using TESTSUPPORT::UNINSTALLKEYS;
using TESTSUPPORT::WriteFile;
using TESTSUPPORT::WriteRegistryTexts;
using UIDRIVER::Control;
using UIDRIVER::GetText;

const int TIMEOUT = 15000;
const char MAKER[] = "Software\\OrLix\\";
const char KELMARO[] = "Software\\Kelmaro ";
const char SCRIPTING[] = "Software\\Enterprise Alternatives\\REXX\\ExecOptions";

// A value as text ("#n" for a number), or "-" when it is missing.
std::string Value(HKEY root, const std::string &key, const char *name) {
  char data[2048] = "";
  DWORD size = sizeof(data), type = 0;
  if (RegGetValueA(root, key.c_str(), name, RRF_RT_ANY, &type, data, &size) != ERROR_SUCCESS)
    return "-";
  return type == REG_DWORD ? "#" + std::to_string(*reinterpret_cast<DWORD *>(data)) : std::string(data);
}

// The product's keys of every version, removed before and after each test.
void ClearProductKeys() {
  for (const char *key : {"QOR", "QOR4", "QOR5", "QOR6", "OrLixTestQor"}) {
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(UNINSTALLKEYS) + key).c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(UNINSTALLKEYS) + key).c_str());
    RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(MAKER) + key).c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(MAKER) + key).c_str());
  }
  RegDeleteKeyA(HKEY_CURRENT_USER, KELMARO);
  RegDeleteKeyA(HKEY_CURRENT_USER, SCRIPTING);
}

// One install of QOR at a version from a distribution folder with its archive; the install folder, the
// earlier version's folders and the new data folder lie in one fresh folder.
class QORRUN {
public:
  QORRUN(const char *version, const char *inikey) : Setup({"english", "german"}), IniKey(inikey) {
    ClearProductKeys();
    Install = Temp.Path() + "\\Programs\\QOR";
    Data = Temp.Path() + "\\QOR Data";
    Cfg = std::string("AppName=QOR\r\nAppVersion=") + version + "\r\nIniKey=" + inikey + "\r\nInstallPath=*" +
          Replaced(Install, "\\", "\\\\") + "\r\nInstallLicenseAgree=1\r\nInstallSkipLicense=1\r\nInstallSkipStartMenu=1\r\nNoFinalPopup=1\r\n";
    CopyFileA((TESTSUPPORT::Env("ORLIX_COPYFIXTURES") + "\\qor\\setup.fil").c_str(), Setup.File("setup.fil").c_str(),
              FALSE);
  }
  ~QORRUN() {
    Setup.Wait(5000);
    ClearProductKeys();
  }
  QORRUN(const QORRUN &) = delete;
  QORRUN &operator=(const QORRUN &) = delete;

  // Version 6 reads the two pages' choices from "setup.cfg": the usage type 4 with the third list entry,
  // and the custom folder Data.
  void ConfigurePages() {
    Cfg += "InstallQorUsageType=4\r\nInstallQorUsageTypeMisc=3\r\nInstallSkipQorUsageType=1\r\n"
           "InstallQorDataFolderType=4\r\nInstallQorCustomDirectory=" +
           Replaced(Data, "\\", "\\\\") + "\r\nInstallSkipQorDataFolder=1\r\n";
  }
  // The product's record of an installation in Install, newer than this one: the folder is taken as it
  // is, and a new installation is offered.
  void InstalledBefore() {
    WriteRegistryTexts(HKEY_LOCAL_MACHINE, UNINSTALLKEYS + IniKey, {{"UninstallPath", Install}, {"DisplayVersion", "9.9"}});
  }
  bool Start() {
    WriteFile(Setup.File("setup.cfg"), Cfg);
    Wizard = Setup.StartWizard("/NOASSERT /LOGIT:" + Setup.File("run.log"), TIMEOUT);
    return Wizard != nullptr;
  }
  std::string Heading() const { return GetText(Control(Wizard, IDC_WIZARD_HEADING)); }
  // Clicks Next and answers every question on the way with answer, until the page headed expected shows
  // (pages the hooks pass show their heading for a moment); the heading then.
  std::string Next(const std::string &expected, int answer = IDNO) {
    EXPECT_TRUE(UIDRIVER::WaitForEnabled(Wizard, IDC_WIZARD_NEXT, TIMEOUT));
    EXPECT_TRUE(UIDRIVER::Click(Wizard, IDC_WIZARD_NEXT));
    DWORD start = GetTickCount();
    while (Heading() != expected && GetTickCount() - start < static_cast<DWORD>(TIMEOUT)) {
      HWND box = UIDRIVER::WaitForProcessMessageBox(Setup.ProcessId(), 100);
      if (box) {
        Questions.push_back(UIDRIVER::MessageBoxText(box));
        UIDRIVER::Click(box, answer);
        UIDRIVER::WaitForClose(box, TIMEOUT);
      }
    }
    UIDRIVER::WaitForIdle(Wizard, TIMEOUT);
    return Heading();
  }
  // From the welcome page through the copy to the page headed expected, answering the questions on the way.
  std::string InstallTo(const std::string &expected, int answer) {
    EXPECT_EQ(Next("Installation Folder"), "Installation Folder");
    EXPECT_EQ(GetText(Control(Wizard, IDC_DIRECTORY_FOLDER)), Install);
    EXPECT_EQ(Next("Installing"), "Installing");
    return Next(expected, answer);
  }
  // Finishes on the final page; the exit code.
  int Finish() {
    EXPECT_EQ(Heading(), "Setup Complete");
    EXPECT_TRUE(UIDRIVER::Click(Wizard, IDC_WIZARD_CANCEL));
    return Setup.Wait(TIMEOUT * 2);
  }
  // What the product stand-in recorded when setup started it; empty when it was not started.
  std::string ProductStart() const {
    std::string record = Install + "\\standin.txt";
    for (int tries = 0; tries < 100 && ReadFile(record).find("show=") == std::string::npos; tries++)
      Sleep(50);
    return ReadFile(record);
  }
  std::string Admin() const { return ReadFile(Install + "\\admin.ini"); }

  TESTSUPPORT::TEMPFOLDER Temp;
  SETUPRUN Setup;
  std::string IniKey, Install, Data, Cfg;
  HWND Wizard = nullptr;
  std::vector<std::string> Questions;
};

const char STANDARD[] = "ScriptPath=\"$OLD\\Script\"\r\nLogPath=\"$OLD\"\r\nOtherPath=\"$OLD4\\x\"\r\n";
const char STANDARD_REWRITTEN[] = "ScriptPath=\"%QORFILES%\\Script\"\r\nLogPath=\"%QORFILES%\"\r\nOtherPath=\"$OLD4\\x\"\r\n";
const char HOSTS[] = "[host]\r\nscript=\"$OLD\\Script\\login.rex\"\r\nscript=\"$OLD4\\login.rex\"\r\n";
const char HOSTS_REWRITTEN[] = "[host]\r\nscript=\"%QORFILES%\\Script\\login.rex\"\r\nscript=\"$OLD4\\login.rex\"\r\n";

// The settings of a version 3 or 4 program folder old, whose sibling old + "4" no rewrite may touch.
FILES EarlyFiles(const std::string &old) {
  return {{"Options\\standard.cfg", Replaced(STANDARD, "$OLD", old)},
          {"Options\\Colortable.cfg", "colours"},
          {"Options\\QORHOSTS.INI", Replaced(HOSTS, "$OLD", old)},
          {"Script\\login.rex", "say hi"},
          {"SSH\\known_hosts", "keys"}};
}

FILES EarlyMigrated(const std::string &old) {
  const std::string backup = "Previous Version Files (Backup)\\";
  FILES files;
  for (const auto &file : EarlyFiles(old))
    files[backup + file.first] = file.second;
  files["Options\\standard.cfg"] = Replaced(STANDARD_REWRITTEN, "$OLD", old);
  files["Options\\QORHOSTS.INI"] = Replaced(HOSTS_REWRITTEN, "$OLD", old);
  files["Options\\Colortable.qorini"] = "colours";
  files["Options\\Colortable.cfg.old"] = "colours";
  files["Script\\login.rex"] = "say hi";
  files["SSH\\known_hosts"] = "keys";
  return files;
}

const char ADMIN_CONFIGURED[] = "ConfigDataFolder=\"$DATA\"\r\nSetupCreatedConfig=yes\r\nSetupDefaultConfig=\"4\"\r\n"
                                "SetupSubsystems=\"21200000.11200000\"";

TEST(QorData, Version6TakesOverVersion5) {
  QORRUN run("5.6", "QOR6");
  run.ConfigurePages();
  std::string home = run.Temp.Path() + "\\QOR5 Program", work = run.Temp.Path() + "\\QOR5 Files";
  FILES old = {{"options\\colortable.ini", "colours"}, {"options\\standard.cfg", "cfg"},
               {"session.log", "log"},                 {"scripts\\s.rex", "rex"}};
  TESTSUPPORT::PlantFiles(work, old);
  WriteRegistryTexts(HKEY_CURRENT_USER, std::string(MAKER) + "QOR5", {{"%QOR%", home}, {"%QORFILES%", work}});
  WriteRegistryTexts(HKEY_CURRENT_USER, "Software\\Orlix\\QOR6", {{"UserConfigFolder", "C:\\stale"}});
  ASSERT_TRUE(run.Start());
  ASSERT_EQ(run.InstallTo("Setup Complete", IDYES), "Setup Complete");
  ASSERT_EQ(run.Questions.size(), 1u);
  EXPECT_NE(run.Questions[0].find(home), std::string::npos) << run.Questions[0];
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(run.Admin(), Replaced(ADMIN_CONFIGURED, "$DATA", run.Data));
  EXPECT_EQ(TESTSUPPORT::FileTree(run.Data), (FILES{{"QOR Files V5 Backup\\options\\colortable.ini", "colours"},
                                   {"QOR Files V5 Backup\\options\\standard.cfg", "cfg"},
                                   {"QOR Files V5 Backup\\scripts\\s.rex", "rex"},
                                   {"options\\ColorTable.qorini", "colours"},
                                   {"options\\standard.cfg", "cfg"},
                                   {"scripts\\s.rex", "rex"}}));
  EXPECT_EQ(TESTSUPPORT::FileTree(work), old);
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, std::string(UNINSTALLKEYS) + "QOR6", "%QORFILES%"), run.Data);
  EXPECT_EQ(Value(HKEY_CURRENT_USER, std::string(MAKER) + "QOR6", "SetupForceWorkdir"), "#1");
  EXPECT_EQ(Value(HKEY_CURRENT_USER, std::string(MAKER) + "QOR6", "UserConfigFolder"), "-");
  EXPECT_EQ(Value(HKEY_CURRENT_USER, SCRIPTING, "GlobalSCBs"), "#0");
  std::string started = run.ProductStart();
  EXPECT_NE(started.find("module=" + run.Install + "\\qor.exe\n"), std::string::npos) << started;
  EXPECT_NE(started.find("folder=" + run.Install + "\n"), std::string::npos) << started;
}

TEST(QorData, Version6TakesOverVersion4) {
  QORRUN run("5.6", "QOR6");
  run.ConfigurePages();
  std::string old = run.Temp.Path() + "\\QOR";
  TESTSUPPORT::PlantFiles(old, EarlyFiles(old));
  TESTSUPPORT::PlantFiles(old + "4", {{"login.rex", "the sibling's own"}});
  WriteRegistryTexts(HKEY_CURRENT_USER, std::string(MAKER) + "QOR4", {{"HomePath", old}, {"WorkPath", ""}});
  ASSERT_TRUE(run.Start());
  ASSERT_EQ(run.InstallTo("Setup Complete", IDYES), "Setup Complete");
  EXPECT_EQ(run.Questions.size(), 1u);
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(TESTSUPPORT::FileTree(run.Data), EarlyMigrated(old));
  EXPECT_EQ(TESTSUPPORT::FileTree(old), EarlyFiles(old));
  EXPECT_NE(run.ProductStart(), "");
}

TEST(QorData, Version6TakesOverVersion3AndAnswerNoKeepsEverythingApart) {
  for (int answer : {IDNO, IDYES}) {
    QORRUN run("5.6", "QOR6");
    run.ConfigurePages();
    std::string old = run.Temp.Path() + "\\QOR";
    FILES early = EarlyFiles(old);
    early.erase("Options\\QORHOSTS.INI");
    early["PHONEBK"] = Replaced(HOSTS, "$OLD", old);
    TESTSUPPORT::PlantFiles(old, early);
    WriteRegistryTexts(HKEY_CURRENT_USER, KELMARO, {{"HomePath", old}});
    ASSERT_TRUE(run.Start());
    ASSERT_EQ(run.InstallTo("Setup Complete", answer), "Setup Complete");
    EXPECT_EQ(run.Questions.size(), 1u);
    EXPECT_EQ(run.Finish(), 0);
    FILES data = TESTSUPPORT::FileTree(run.Data);
    if (answer == IDNO) {
      EXPECT_TRUE(data.empty());
      EXPECT_EQ(Value(HKEY_CURRENT_USER, std::string(MAKER) + "QOR6", "SetupForceWorkdir"), "#2");
    } else {
      EXPECT_EQ(data["Options\\QORHOSTS.INI"], Replaced(HOSTS_REWRITTEN, "$OLD", old));
      EXPECT_EQ(data["Options\\standard.cfg"], Replaced(STANDARD_REWRITTEN, "$OLD", old));
      EXPECT_EQ(data["Previous Version Files (Backup)\\Options\\standard.cfg"], early["Options\\standard.cfg"]);
    }
    EXPECT_TRUE(FolderExists(run.Data));
    EXPECT_EQ(Value(HKEY_CURRENT_USER, SCRIPTING, "GlobalSCBs"), "#0");
  }
}

// The found "admin.ini" goes to the setup folder's "admin.ini.bak" only when that backup can be made;
// otherwise it stays and the folder counts as an existing installation.
TEST(QorData, FoundAdminIniIsMovedOnlyIntoAFreshBackup) {
  for (bool backupthere : {true, false}) {
    QORRUN run("5.6", "QOR6");
    run.ConfigurePages();
    TESTSUPPORT::PlantFiles(run.Install, {{"admin.ini", "the user's configuration"}});
    run.InstalledBefore();
    if (backupthere)
      WriteFile(run.Setup.File("admin.ini.bak"), "an earlier backup");
    ASSERT_TRUE(run.Start());
    ASSERT_EQ(run.InstallTo("Setup Complete", IDNO), "Setup Complete");
    EXPECT_EQ(run.Finish(), 0);
    if (backupthere) {
      EXPECT_EQ(run.Admin(), "the user's configuration");
      EXPECT_EQ(ReadFile(run.Setup.File("admin.ini.bak")), "an earlier backup");
      EXPECT_FALSE(FolderExists(run.Data)) << "the pages are passed";
    } else {
      EXPECT_EQ(ReadFile(run.Setup.File("admin.ini.bak")), "the user's configuration");
      EXPECT_EQ(run.Admin(), Replaced(ADMIN_CONFIGURED, "$DATA", run.Data));
    }
  }
}

// A folder that already holds the product keeps its configuration: "admin.ini" in its short form, and the
// first start's setting only where the product's key exists.
TEST(QorData, ExistingInstallationGetsTheShortForm) {
  for (bool keythere : {false, true}) {
    QORRUN run("5.6", "OrLixTestQor");
    run.ConfigurePages();
    TESTSUPPORT::PlantFiles(run.Install, {{"Options\\standard.cfg", "the user's settings"}});
    run.InstalledBefore();
    if (keythere)
      WriteRegistryTexts(HKEY_CURRENT_USER, std::string(MAKER) + "QOR6", {});
    ASSERT_TRUE(run.Start());
    ASSERT_EQ(run.InstallTo("Setup Complete", IDNO), "Setup Complete");
    EXPECT_EQ(run.Finish(), 0);
    EXPECT_EQ(run.Admin(), "ConfigDataFolder=\"%QOR%\"\r\nInstallerConfig=yes\r\n");
    EXPECT_EQ(ReadFile(run.Install + "\\Options\\standard.cfg"), "the user's settings");
    EXPECT_EQ(Value(HKEY_CURRENT_USER, std::string(MAKER) + "QOR6", "SetupForceWorkdir"), keythere ? "#1" : "-");
    EXPECT_EQ(KeyExists(HKEY_CURRENT_USER, std::string(MAKER) + "QOR6"), keythere);
  }
}

// Version 5 has no configuration keys: its pages are answered as a person would.
TEST(QorData, Version5TakesOverVersion4) {
  QORRUN run("5.0", "QOR5");
  std::string old = run.Temp.Path() + "\\QOR";
  FILES early = {{"Options\\standard.cfg", Replaced(STANDARD, "$OLD", old)},
                 {"Options\\QORHOSTS.INI", Replaced(HOSTS, "$OLD", old)},
                 {"Script\\login.rex", "say hi"},
                 {"Colortable.cfg", "colours"}};
  TESTSUPPORT::PlantFiles(old, early);
  WriteRegistryTexts(HKEY_CURRENT_USER, std::string(MAKER) + "QOR4", {{"HomePath", old}});
  ASSERT_TRUE(run.Start());
  ASSERT_EQ(run.InstallTo("Usage", IDNO), "Usage");
  ASSERT_TRUE(UIDRIVER::SetCheck(run.Wizard, IDC_QOR_TYPE2, true));
  ASSERT_EQ(run.Next("Data Folder"), "Data Folder");
  ASSERT_TRUE(UIDRIVER::SetCheck(run.Wizard, IDC_QOR_TYPE5, true));
  ASSERT_TRUE(UIDRIVER::TypeText(run.Wizard, IDC_QOR_CUSTOMFOLDER, run.Data.c_str()));
  ASSERT_EQ(run.Next("Setup Complete", IDYES), "Setup Complete");
  EXPECT_EQ(run.Questions.size(), 1u);
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(TESTSUPPORT::FileTree(run.Data), (FILES{{"Options\\standard.cfg", Replaced(STANDARD_REWRITTEN, "$OLD", old)},
                                   {"Options\\QORHOSTS.INI", Replaced(HOSTS_REWRITTEN, "$OLD", old)},
                                   {"Options\\Colortable.ini", "colours"},
                                   {"Script\\login.rex", "say hi"}}));
  FILES home = TESTSUPPORT::FileTree(old);
  EXPECT_EQ(home["OptionsV4.bak\\standard.cfg"], early["Options\\standard.cfg"]);
  EXPECT_EQ(home.size(), early.size() + 2);
  EXPECT_EQ(run.Admin().substr(0, run.Admin().find("SetupDefaultConfig")),
            "ConfigDataFolder=\"" + run.Data + "\"\r\nSetupCreatedConfig=yes\r\n");
  // The custom folder is the one the product finds by itself: no place under the uninstall key.
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, std::string(UNINSTALLKEYS) + "QOR5", "%QORFILES%"), "-");
  EXPECT_NE(run.ProductStart().find("folder=" + run.Install + "\n"), std::string::npos);
}

struct OLDERCASE {
  const char *Name;
  const char *Version;
  const char *IniKey;
  // After the install: whether the entries of "QOR", "QOR4" and "QOR5" and their groups are still there.
  bool Entries[3];
  bool Groups[3];
  // Where the earlier groups lie: in the Start menu, or in a folder that is no program group.
  bool InStartMenu;
};

std::string ProgramsFolder() {
  return TESTSUPPORT::RegistryText(HKEY_CURRENT_USER,
                                   "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Programs");
}

class OlderEntries : public ::testing::TestWithParam<OLDERCASE> {};

// "QOR" lies elsewhere, "QOR4" and "QOR5" in the new install folder. The group taken over is that of the
// first entry found in the folder; it goes only with the entry of version 3 or 4 (version 6), or of
// version 3 alone (version 5), and only from the Start menu: a record may name any folder.
TEST_P(OlderEntries, InTheInstallFolderAreTakenOver) {
  const OLDERCASE &c = GetParam();
  QORRUN run(c.Version, c.IniKey);
  run.Cfg += "InstallSkipQorUsageType=1\r\nInstallSkipQorDataFolder=1\r\n";
  const char *const keys[] = {"QOR", "QOR4", "QOR5"};
  std::string groups[3];
  for (int i = 0; i < 3; i++) {
    std::string base = c.InStartMenu ? ProgramsFolder() + "\\OrLix Test Older" : run.Temp.Path();
    groups[i] = base + "\\Start Menu " + keys[i];
    TESTSUPPORT::PlantFiles(groups[i], {{"QOR.lnk", "shortcut"}});
    WriteRegistryTexts(HKEY_LOCAL_MACHINE, std::string(UNINSTALLKEYS) + keys[i],
                       {{"UninstallPath", i == 0 ? run.Temp.Path() + "\\Elsewhere" : run.Install},
                        {"UninstallStartmenu", groups[i]}});
  }
  run.InstalledBefore();
  ASSERT_TRUE(run.Start());
  if (std::string(c.Version) == "5.0") {
    ASSERT_EQ(run.InstallTo("Usage", IDNO), "Usage");
    ASSERT_EQ(run.Next("Data Folder"), "Data Folder");
    ASSERT_EQ(run.Next("Setup Complete"), "Setup Complete");
  } else {
    ASSERT_EQ(run.InstallTo("Setup Complete", IDNO), "Setup Complete");
  }
  EXPECT_EQ(run.Finish(), 0);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(KeyExists(HKEY_LOCAL_MACHINE, std::string(UNINSTALLKEYS) + keys[i]), c.Entries[i]) << keys[i];
    EXPECT_EQ(FileExists(groups[i] + "\\QOR.lnk"), c.Groups[i]) << keys[i];
  }
  TESTSUPPORT::RemoveTree(ProgramsFolder() + "\\OrLix Test Older");
}

INSTANTIATE_TEST_SUITE_P(
    Versions, OlderEntries,
    ::testing::Values(OLDERCASE{"version6", "5.6", "QOR6", {true, false, false}, {true, true, false}, true},
                      OLDERCASE{"version5", "5.0", "QOR5", {true, false, true}, {true, true, true}, true},
                      OLDERCASE{"version6outside", "5.6", "QOR6", {true, false, false}, {true, true, true}, false}),
    TESTSUPPORT::CASENAME());

} // namespace

// The terminal-emulator product's install with the real setup.exe, driven from outside: the usage and
// data-folder pages of versions 6 and 5, what each choice writes, the keys that preset or skip them, a folder
// that already holds the product, and version 4's settings question.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/os/filename.h"
#include "framework/os/registry.h"
#include "lang/resource_ids.h"
#include "tests/e2e/setuprun.h"
#include "tests/support/casename.h"
#include "tools/uidriver/uidriver.h"

namespace {

using TESTSUPPORT::FileExists;
using TESTSUPPORT::FolderExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::TEMPFOLDER;
using TESTSUPPORT::WriteFile;
using UIDRIVER::Control;
using UIDRIVER::GetText;

const int TIMEOUT = 15000;
const char USAGE[] = "Usage";
const char DATAFOLDER[] = "Data Folder";
const char FINISH[] = "Setup Complete";
// The copy page goes on by itself, in either language.
const char *const COPYING[] = {"Installing", "Installation l\xe4uft"};
const char UNINSTALLKEY[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\OrLixTestQor";

// The earlier versions' keys and the product's own settings key, planted or left by a run, removed after it.
class QORKEYS {
public:
  QORKEYS() { Clear(); }
  ~QORKEYS() { Clear(); }
  QORKEYS(const QORKEYS &) = delete;
  QORKEYS &operator=(const QORKEYS &) = delete;
  // The product's own uninstall entry naming folder, so that the install-directory page keeps that folder.
  void Installed(const std::string &folder) {
    REGISTRY(HKEY_LOCAL_MACHINE, UNINSTALLKEY, nullptr, REGISTRY_CREATE).Write("UninstallPath", folder.c_str());
  }
  void Plant(const char *product, const char *name, const std::string &value, const char *name2 = nullptr,
             const std::string &value2 = std::string()) {
    REGISTRY key(HKEY_CURRENT_USER, "Software\\OrLix", product, REGISTRY_CREATE);
    key.Write(name, value.c_str());
    if (name2)
      key.Write(name2, value2.c_str());
  }

  // The program group the run's record names, or "".
  static std::string Group() {
    STRING group;
    REGISTRY record(HKEY_LOCAL_MACHINE, UNINSTALLKEY, nullptr, REGISTRY_READ);
    return record.IsOpen() && record.Read("UninstallStartmenu", group) ? group.Ptr() : "";
  }

private:
  static void Clear() {
    std::string group = Group();
    if (!group.empty()) {
      DeleteFileA((group + "\\Read Me.lnk").c_str());
      RemoveDirectoryA(group.c_str());
    }
    REGISTRY orlix(HKEY_CURRENT_USER, "Software\\OrLix", nullptr, REGISTRY_CREATE);
    for (const char *key : {"QOR4", "QOR5", "OrLixTestQor"})
      orlix.DeleteKey(key, TRUE);
    REGISTRY(HKEY_LOCAL_MACHINE, UNINSTALLKEY, nullptr, REGISTRY_CREATE).Close();
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, UNINSTALLKEY);
  }
};

// "setup.cfg" takes a backslash as an escape.
std::string Escaped(const std::string &path) {
  std::string escaped;
  for (char c : path)
    escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return escaped;
}

// A distribution folder of the product at version, an empty install folder to type in, and the wizard.
class QORRUN {
public:
  // "%CUSTOM%" in keys stands for a folder of the run's own. With a group, the program-group page shows and
  // offers that group with a shortcut to the read-me; without, the page is passed and makes none.
  explicit QORRUN(const char *version, std::string keys = std::string(), const std::string &group = std::string())
      : Setup({"english", "german"}) {
    keys += group.empty() ? "InstallSkipStartMenu=1\r\n" : "StartmenuName=" + group + "\r\nStartmenuOpts=Read Me;readme.txt\r\n";
    size_t custom = keys.find("%CUSTOM%");
    if (custom != std::string::npos)
      keys.replace(custom, 8, Escaped(Temp.File("Custom")));
    WriteFile(Setup.File("setup.cfg"), std::string("AppName=QOR\r\nAppVersion=") + version +
                                           "\r\nIniKey=OrLixTestQor\r\nInstallPath=*C:\\\\QOR\r\n"
                                           "InstallLicenseAgree=1\r\nInstallSkipLicense=1\r\nInstallSkipCopyComplete=1\r\n" +
                                           keys);
    CopyFileA((TESTSUPPORT::Env("ORLIX_COPYFIXTURES") + "\\demo\\setup.fil").c_str(), Setup.File("setup.fil").c_str(),
              FALSE);
    Install = Temp.File("QOR");
    CreateDirectoryA(Install.c_str(), nullptr);
  }
  // Runs to the install-directory page and types the install folder.
  bool ToFolderPage(const std::string &arguments = std::string()) {
    Wizard = Setup.StartWizard(arguments + " /NOASSERT /LOGIT:" + Setup.File("run.log"), TIMEOUT);
    if (!Wizard)
      return false;
    Press(IDC_WIZARD_NEXT);
    return UIDRIVER::TypeText(Wizard, IDC_DIRECTORY_FOLDER, Install.c_str());
  }
  std::string Heading() const { return GetText(Control(Wizard, IDC_WIZARD_HEADING)); }
  // The shown page's control: page and wizard share some ids (101 is also the wizard's lower line).
  HWND Item(int id) const {
    for (const UIDRIVER::CONTROLINFO &control : UIDRIVER::ListControls(Wizard))
      if (control.Class == "#32770" && control.Visible)
        return Control(control.Handle, id);
    return nullptr;
  }
  std::string Text(int id) const { return GetText(Item(id)); }
  bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
  bool Checked(int id) const { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  // Clicks a wizard button and returns the next page's heading; the copy page goes on by itself.
  std::string Press(int id) {
    EXPECT_TRUE(UIDRIVER::WaitForEnabled(Wizard, id, TIMEOUT));
    std::string before = Heading();
    EXPECT_TRUE(UIDRIVER::Click(Wizard, id));
    return NextPage(before);
  }
  std::string NextPage(const std::string &before) {
    std::string heading = UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, before, TIMEOUT);
    for (const char *copying : COPYING)
      if (heading == copying)
        heading = UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, copying, TIMEOUT * 2);
    UIDRIVER::WaitForIdle(Wizard, TIMEOUT);
    return Heading();
  }
  bool Type(int id, const std::string &text) { return UIDRIVER::TypeText(GetParent(Item(id)), id, text.c_str()); }
  void Choose(int radio) {
    EXPECT_TRUE(UIDRIVER::Click(GetParent(Item(radio)), radio));
    UIDRIVER::WaitForIdle(Wizard, TIMEOUT);
  }
  void Shot(const std::string &name) {
    EXPECT_TRUE(UIDRIVER::SaveScreenshot(Wizard, (TESTSUPPORT::Env("ORLIX_SCREENSHOT_DIR") + "\\" + name).c_str()));
  }
  // Finishes on the final page; the exit code.
  int Finish() {
    EXPECT_TRUE(UIDRIVER::Click(Wizard, IDC_WIZARD_CANCEL));
    return Setup.Wait(TIMEOUT * 2);
  }
  int Cancel() {
    UIDRIVER::PressKey(Wizard, VK_ESCAPE);
    UIDRIVER::AnswerMessageBox(UIDRIVER::WaitForMessageBox(Wizard, TIMEOUT), IDNO);
    return Setup.Wait(TIMEOUT * 2);
  }
  std::string AdminIni() const { return ReadFile(Install + "\\admin.ini"); }

  QORKEYS Keys;
  TEMPFOLDER Temp;
  std::string Install;
  SETUPRUN Setup;
  HWND Wizard = nullptr;
};

std::string FullAdminIni(const std::string &folder, const char *usage, const char *codes) {
  return "ConfigDataFolder=\"" + folder + "\"\r\nSetupCreatedConfig=yes\r\nSetupDefaultConfig=\"" + usage +
         "\"\r\nSetupSubsystems=\"" + codes + "\"";
}

struct PAGESCASE {
  const char *Language;
  const char *Arguments;
  const char *ProfileFolder;
  const char *SubFolder;
  // The headings of the program-group page, the two pages after it and the final page.
  const char *Group, *Usage, *DataFolder, *Finish;
};

class QorPages : public ::testing::TestWithParam<PAGESCASE> {};

// The folder as the data-folder page's caption shows it: whole, or, where it must not fit, with folders from
// its middle left out and its start and last folder kept.
void ExpectFolderShown(const std::string &caption, const std::string &folder, bool shortened) {
  size_t open = caption.rfind(" (");
  ASSERT_NE(open, std::string::npos) << caption;
  ASSERT_EQ(caption.back(), ')') << caption;
  std::string shown = caption.substr(open + 2, caption.size() - open - 3);
  if (!shortened && shown == folder)
    return;
  EXPECT_LT(shown.size(), folder.size()) << shown;
  EXPECT_EQ(shown.rfind(folder.substr(0, folder.find('\\', 3) + 1), 0), 0u) << shown;
  EXPECT_NE(shown.find("\\...\\"), std::string::npos) << shown;
  std::string last = folder.substr(folder.rfind('\\'));
  EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), last.size())), last) << shown;
}

} // namespace

// The program group for all users, then usage 4 with the third variant and a folder of one's own, chosen on
// the pages between the program group and the advertisement; the program's folder is long enough to be
// shortened on the data-folder page.
TEST_P(QorPages, Version6AfterTheProgramGroup) {
  const PAGESCASE &c = GetParam();
  QORRUN run("5.6", std::string(), "OrLix Test QOR");
  run.Install = run.Temp.File("OrLix Terminal Emulation Software");
  CreateDirectoryA(run.Install.c_str(), nullptr);
  run.Install += "\\QOR Version 6";
  CreateDirectoryA(run.Install.c_str(), nullptr);
  ASSERT_TRUE(run.ToFolderPage(c.Arguments));
  std::string lang = c.Language;
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), c.Group);
  run.Shot("qor6-" + lang + "-0-programgroup.png");
  run.Choose(IDC_STARTMENU_ALLUSERS);
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), c.Usage);
  run.Shot("qor6-" + lang + "-1-usage.png");
  EXPECT_TRUE(run.Checked(IDC_QOR_TYPE5)) << "usage type 5 is the default";
  run.Choose(IDC_QOR_TYPE4);
  const char *all = lang == "english" ? "All functions" : "Alle Funktionen";
  ASSERT_TRUE(UIDRIVER::PickListEntry(GetParent(run.Item(IDC_QOR_VARIANTS)), IDC_QOR_VARIANTS, all));
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), c.DataFolder);
  run.Shot("qor6-" + lang + "-2-datafolder.png");
  EXPECT_NE(run.Text(IDC_QOR_TYPE1).find(c.ProfileFolder), std::string::npos) << run.Text(IDC_QOR_TYPE1);
  ExpectFolderShown(run.Text(IDC_QOR_TYPE2), run.Install + "\\" + c.SubFolder, true);
  EXPECT_TRUE(run.Checked(IDC_QOR_TYPE1));
  EXPECT_FALSE(run.Enabled(IDC_QOR_TYPE2)) << "the program's folder is closed on this system";
  EXPECT_TRUE(run.Enabled(IDC_QOR_TYPE3)) << "the shared folder goes with the all-users program group";
  EXPECT_FALSE(run.Enabled(IDC_QOR_CUSTOMFOLDER));
  EXPECT_FALSE(run.Enabled(IDC_QOR_BROWSE));
  run.Choose(IDC_QOR_TYPE4);
  EXPECT_TRUE(run.Enabled(IDC_QOR_CUSTOMFOLDER));
  EXPECT_TRUE(run.Enabled(IDC_QOR_BROWSE));
  std::string data = run.Temp.File("My QOR Data");
  ASSERT_TRUE(run.Type(IDC_QOR_CUSTOMFOLDER, data));
  run.Shot("qor6-" + lang + "-3-customfolder.png");
  EXPECT_EQ(run.Press(IDC_WIZARD_NEXT), c.Finish);
  EXPECT_EQ(run.Finish(), 0) << run.Setup.Boxes().size();
  EXPECT_EQ(run.AdminIni(), FullAdminIni(data, "4", "21200000.11200000"));
  EXPECT_TRUE(FolderExists(data));
  EXPECT_TRUE(FileExists(run.Keys.Group() + "\\Read Me.lnk")) << run.Keys.Group();
}

INSTANTIATE_TEST_SUITE_P(Languages, QorPages,
                         ::testing::Values(PAGESCASE{"english", "", "QOR6 Files", "Userfiles", "Start Menu and Desktop",
                                                     "Usage", "Data Folder", FINISH},
                                           PAGESCASE{"german", "/LANG:GER", "QOR6 Dateien", "Benutzerdateien",
                                                     "Startmen\xfc und Desktop", "Nutzung", "Datenordner",
                                                     "Installation abgeschlossen"}),
                         [](const ::testing::TestParamInfo<PAGESCASE> &info) {
                           return std::string(info.param.Language);
                         });

namespace {

// The folder a shell string names, as the setup program's own paths see it.
std::string Expanded(const std::string &text) { return FILENAME(text.c_str()).Ptr(); }

struct PRESETCASE {
  const char *Name;
  const char *Keys;
  // "%INSTALL%" and "%CUSTOM%" stand for the run's folders.
  const char *ConfigValue;
  const char *Usage;
  const char *Codes;
  const char *Created;
};

class QorPresets : public ::testing::TestWithParam<PRESETCASE> {};

std::string Filled(std::string text, const QORRUN &run) {
  for (const auto &field : {std::make_pair(std::string("%INSTALL%"), run.Install),
                            std::make_pair(std::string("%CUSTOM%"), run.Temp.File("Custom"))}) {
    size_t at = text.find(field.first);
    if (at != std::string::npos)
      text.replace(at, field.first.size(), field.second);
  }
  return text;
}

} // namespace

// The configuration presets both pages and passes them: each folder type gives its folder and value.
TEST_P(QorPresets, SkippedPagesWriteThePresetChoice) {
  const PRESETCASE &c = GetParam();
  QORRUN run("5.6", std::string("InstallSkipQorUsageType=1\r\nInstallSkipQorDataFolder=1\r\n") + c.Keys +
                        "InstallQorCustomDirectory=%CUSTOM%\r\n");
  ASSERT_TRUE(run.ToFolderPage());
  EXPECT_EQ(run.Press(IDC_WIZARD_NEXT), FINISH) << "both pages are passed";
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(run.AdminIni(), FullAdminIni(Filled(c.ConfigValue, run), c.Usage, c.Codes));
  std::string created = Expanded(Filled(c.Created, run));
  EXPECT_TRUE(FolderExists(created)) << created;
  if (created.find(run.Temp.Path()) != 0)
    RemoveDirectoryA(created.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QorPresets,
    ::testing::Values(
        PRESETCASE{"custom", "InstallQorDataFolderType=4\r\nInstallQorUsageType=2\r\nInstallQorUsageTypeMisc=1\r\n",
                   "%CUSTOM%", "2", "12000000.11000000", "%CUSTOM%"},
        PRESETCASE{"programfolder", "InstallQorDataFolderType=2\r\nInstallQorUsageType=4\r\n", "%QOR%\\Userfiles", "4",
                   "21200000.11200000", "%INSTALL%\\Userfiles"},
        PRESETCASE{"applicationdata", "InstallQorDataFolderType=5\r\nInstallQorUsageTypeMisc=2\r\n", "%APPDATA%\\QOR6",
                   "5", "11100000.11100000", "%APPDATA%\\QOR6"},
        PRESETCASE{"profile", "", "%USERPROFILE%\\QOR6 Files", "5", "11200000.11200000", "%USERPROFILE%\\QOR6 Files"}),
    TESTSUPPORT::CASENAME());

// A folder that holds the product keeps its configuration: no pages, and "admin.ini" only when missing.
TEST(QorExisting, AFolderWithThePhoneBookPassesThePages) {
  QORRUN run("5.6");
  WriteFile(run.Install + "\\phonebk", "hosts");
  run.Keys.Installed(run.Install);
  ASSERT_TRUE(run.ToFolderPage());
  EXPECT_EQ(run.Press(IDC_WIZARD_NEXT), FINISH);
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(run.AdminIni(), "ConfigDataFolder=\"%QOR%\"\r\nInstallerConfig=yes\r\n");
}

// The configuration found in the chosen folder moves beside the setup program, and the pages ask afresh.
TEST(QorExisting, AnEarlierAdminIniMovesBesideSetup) {
  QORRUN run("5.6");
  WriteFile(run.Install + "\\admin.ini", "ConfigDataFolder=\"D:\\Mine\"\r\n");
  run.Keys.Installed(run.Install);
  ASSERT_TRUE(run.ToFolderPage());
  EXPECT_EQ(run.Press(IDC_WIZARD_NEXT), USAGE);
  EXPECT_EQ(ReadFile(run.Setup.File("admin.ini.bak")), "ConfigDataFolder=\"D:\\Mine\"\r\n");
  EXPECT_FALSE(FileExists(run.Install + "\\admin.ini"));
  EXPECT_EQ(run.Cancel(), 0);
}

// An earlier backup is never replaced, so the configuration stays where it is and counts as the product's.
TEST(QorExisting, AnAdminIniWithoutRoomForItsBackupStays) {
  QORRUN run("5.6");
  WriteFile(run.Install + "\\admin.ini", "ConfigDataFolder=\"D:\\Mine\"\r\n");
  WriteFile(run.Setup.File("admin.ini.bak"), "an older backup");
  run.Keys.Installed(run.Install);
  ASSERT_TRUE(run.ToFolderPage());
  EXPECT_EQ(run.Press(IDC_WIZARD_NEXT), FINISH);
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(run.AdminIni(), "ConfigDataFolder=\"D:\\Mine\"\r\n");
  EXPECT_EQ(ReadFile(run.Setup.File("admin.ini.bak")), "an older backup");
}

// Back from the data-folder page commits nothing: no "admin.ini", no question about the earlier version's
// settings; the usage page comes again and both choices may change. Only the last Next asks, and the
// settings go to the folder chosen then.
TEST(QorPages, BackFromTheDataFolderPageKeepsThePagesOpen) {
  QORRUN run("5.6");
  TEMPFOLDER earlier;
  CreateDirectoryA(earlier.File("Data").c_str(), nullptr);
  CreateDirectoryA(earlier.File("Data\\Options").c_str(), nullptr);
  WriteFile(earlier.File("Data\\Options\\standard.cfg"), "earlier sessions");
  run.Keys.Plant("QOR5", "%QOR%", earlier.Path(), "%QORFILES%", earlier.File("Data"));
  ASSERT_TRUE(run.ToFolderPage());
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), USAGE);
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), DATAFOLDER);
  EXPECT_EQ(run.Press(IDC_WIZARD_BACK), USAGE);
  EXPECT_FALSE(UIDRIVER::WaitForMessageBox(run.Wizard, 0)) << "Back asks nothing";
  EXPECT_FALSE(FileExists(run.Install + "\\admin.ini"));
  run.Choose(IDC_QOR_TYPE1);
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), DATAFOLDER);
  run.Choose(IDC_QOR_TYPE4);
  ASSERT_TRUE(run.Type(IDC_QOR_CUSTOMFOLDER, run.Temp.File("Data")));
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_NEXT));
  HWND question = UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT);
  ASSERT_TRUE(question);
  UIDRIVER::AnswerMessageBox(question, IDYES);
  EXPECT_EQ(run.NextPage(DATAFOLDER), FINISH);
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(run.AdminIni(), FullAdminIni(run.Temp.File("Data"), "1", "12200000.11200000"));
  EXPECT_EQ(ReadFile(run.Temp.File("Data\\Options\\standard.cfg")), "earlier sessions");
}

namespace {

const char HINT6[] = "An earlier version of QOR is installed on this computer. Install this version into a new "
                     "folder: on the data-folder page Setup offers to take your sessions and settings over.";
const char HINT5[] = "An earlier version of QOR is installed on this computer. Choose a new folder for this version: "
                     "Setup then offers to take your settings over.";

// What version 5 does differently from version 6, one row per difference.
struct VERSIONROW {
  const char *Version;
  const char *Hint;
  const char *ProfileFolder;
  int SubFolderRadio, CommonRadio, CustomRadio;
};

class QorVersions : public ::testing::TestWithParam<VERSIONROW> {};

} // namespace

// An earlier version gives the folder page its hint; the data-folder page orders and enables its folder
// kinds by version; version 5 reads no configuration key, so its skip keys show the pages all the same.
TEST_P(QorVersions, HintPagesAndKeys) {
  const VERSIONROW &row = GetParam();
  QORRUN run(row.Version, "InstallSkipQorUsageType=1\r\nInstallSkipQorDataFolder=1\r\n");
  TEMPFOLDER earlier;
  run.Keys.Plant("QOR5", "%QOR%", earlier.Path(), "%QORFILES%", earlier.File("Data"));
  ASSERT_TRUE(run.ToFolderPage());
  EXPECT_EQ(run.Text(IDC_DIRECTORY_HINT), row.Hint);
  run.Shot(std::string("qor-") + row.Version + "-folderhint.png");
  bool reads = std::string(row.Version) == "5.6";
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), reads ? FINISH : USAGE);
  if (reads) {
    EXPECT_EQ(run.Finish(), 0);
    return;
  }
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), DATAFOLDER);
  run.Shot(std::string("qor-") + row.Version + "-datafolder.png");
  EXPECT_NE(run.Text(IDC_QOR_TYPE1).find(row.ProfileFolder), std::string::npos);
  ExpectFolderShown(run.Text(row.SubFolderRadio), run.Install + "\\Userfiles", false);
  EXPECT_FALSE(run.Enabled(row.SubFolderRadio));
  EXPECT_FALSE(run.Enabled(row.CommonRadio));
  EXPECT_FALSE(run.Enabled(IDC_QOR_CUSTOMFOLDER));
  run.Choose(row.CustomRadio);
  EXPECT_TRUE(run.Enabled(IDC_QOR_CUSTOMFOLDER));
  ASSERT_TRUE(run.Type(IDC_QOR_CUSTOMFOLDER, run.Temp.File("Data")));
  EXPECT_EQ(run.Press(IDC_WIZARD_NEXT), FINISH);
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(run.AdminIni(), FullAdminIni(run.Temp.File("Data"), "5", "11200000.11200000"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, QorVersions,
    ::testing::Values(VERSIONROW{"5.6", HINT6, "QOR6 Files", IDC_QOR_TYPE2, IDC_QOR_TYPE3, IDC_QOR_TYPE4},
                      VERSIONROW{"5.0", HINT5, "QOR Files", IDC_QOR_TYPE3, IDC_QOR_TYPE4, IDC_QOR_TYPE5}),
    [](const ::testing::TestParamInfo<VERSIONROW> &info) { return info.param.Version[2] == '6' ? "v6" : "v5"; });

namespace {

struct VERSION4CASE {
  const char *Name;
  bool OwnFolder;
  bool Asked;
  int Answer;
};

class QorVersion4 : public ::testing::TestWithParam<VERSION4CASE> {};

} // namespace

// Version 4 inserts no pages; it offers the earlier settings when the new folder is another one, and copies
// them once the product's files are in place.
TEST_P(QorVersion4, OffersAndCopiesTheEarlierSettings) {
  const VERSION4CASE &c = GetParam();
  QORRUN run("4.5");
  TEMPFOLDER earlier;
  for (const char *folder : {"\\OPTIONS", "\\SCRIPT"})
    CreateDirectoryA((earlier.Path() + folder).c_str(), nullptr);
  WriteFile(earlier.File("OPTIONS\\standard.cfg"), "old options");
  WriteFile(earlier.File("SCRIPT\\login.rex"), "old script");
  WriteFile(earlier.File("PHONEBK"), "old phone book");
  run.Keys.Plant("QOR4", "HomePath", earlier.Path());
  // The earlier folder, known as the product's own, is kept by the install-directory page.
  if (c.OwnFolder) {
    run.Install = earlier.Path();
    run.Keys.Installed(run.Install);
  }
  ASSERT_TRUE(run.ToFolderPage());
  EXPECT_EQ(run.Text(IDC_DIRECTORY_HINT), "");
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_NEXT));
  // A question holds the wizard on the folder page: without one it goes on to the end at once.
  if (c.Asked) {
    HWND question = UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT);
    ASSERT_TRUE(question);
    EXPECT_EQ(GetText(question), "OrLix Setup");
    std::string asked = UIDRIVER::AnswerMessageBox(question, c.Answer);
    EXPECT_EQ(asked.rfind("Setup found the settings of an earlier QOR version in " + earlier.Path() + ".", 0), 0u)
        << asked;
  }
  EXPECT_EQ(run.NextPage("Installation Folder"), FINISH);
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_FALSE(FileExists(run.Install + "\\admin.ini"));
  if (c.OwnFolder)
    return;
  bool copied = c.Answer == IDYES;
  EXPECT_EQ(ReadFile(run.Install + "\\OPTIONS\\standard.cfg") == "old options", copied);
  EXPECT_EQ(ReadFile(run.Install + "\\SCRIPT\\login.rex") == "old script", copied);
  EXPECT_EQ(ReadFile(run.Install + "\\PHONEBK") == "old phone book", copied);
}

INSTANTIATE_TEST_SUITE_P(Folders, QorVersion4,
                         ::testing::Values(VERSION4CASE{"yes", false, true, IDYES},
                                           VERSION4CASE{"no", false, true, IDNO},
                                           VERSION4CASE{"ownfolder", true, false, IDNO}),
                         TESTSUPPORT::CASENAME());

// "admin.ini" of the QOR product: its bytes for each usage type and list choice, the data folder of each
// folder type, and the backups that keep a found file from being lost.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "setup/qoradmin.h"
#include "tests/support/testsupport.h"

using TESTSUPPORT::FileExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::TEMPFOLDER;
using TESTSUPPORT::WriteFile;

namespace {

// Usage type as text, list variant, and the SetupSubsystems line expected last in the full
// admin.ini text.
struct USAGECASE {
  const char *usagetype;
  int variant;
  const char *lastline;
};

// Each case builds the codes with QorSubsystemCodes and expects four lines, joined by "\n" with
// none after the last: the folder, SetupCreatedConfig, SetupDefaultConfig with the usage type,
// then the codes. Usage types "0" and "7", with variants 3 and -1, give the same line as type "5"
// with variant 1.
TEST(QorAdmin, LastLineForEachUsageTypeAndVariant) {
  const USAGECASE cases[] = {
      {"1", 0, "SetupSubsystems=\"12000000.11000000\""}, {"1", 1, "SetupSubsystems=\"12100000.11100000\""},
      {"2", 2, "SetupSubsystems=\"12200000.11200000\""}, {"3", 1, "SetupSubsystems=\"12100000.11100000\""},
      {"4", 2, "SetupSubsystems=\"21200000.11200000\""}, {"4", 0, "SetupSubsystems=\"21000000.11000000\""},
      {"5", 1, "SetupSubsystems=\"11100000.11100000\""}, {"5", 0, "SetupSubsystems=\"11000000.11000000\""},
      {"0", 3, "SetupSubsystems=\"11100000.11100000\""}, {"7", -1, "SetupSubsystems=\"11100000.11100000\""},
  };
  for (const USAGECASE &c : cases) {
    QORADMINFORM form;
    form.ConfigDataFolder = "%QOR%\\Userfiles";
    form.UsageType = c.usagetype;
    QorSubsystemCodes(c.usagetype, c.variant, &form.Subsystems1, &form.Subsystems2);
    std::string text = QorAdminFullText(form).Ptr();
    std::string expected = std::string("ConfigDataFolder=\"%QOR%\\Userfiles\"\nSetupCreatedConfig=yes\n") +
                           "SetupDefaultConfig=\"" + c.usagetype + "\"\n" + c.lastline;
    EXPECT_EQ(text, expected) << c.usagetype << " " << c.variant;
  }
}

TEST(QorAdmin, OptionalLinesAndTheShortForm) {
  QORADMINFORM form;
  form.ConfigDataFolder = "C:\\QOR";
  form.ScriptFolder = "C:\\QOR\\Script";
  form.SharedInstall = TRUE;
  form.UsageType = "5";
  QorSubsystemCodes("5", 2, &form.Subsystems1, &form.Subsystems2);
  // DefaultScriptFolder and SharedInstall=yes come right after ConfigDataFolder, only because the
  // form sets them.
  EXPECT_STREQ(QorAdminFullText(form).Ptr(), "ConfigDataFolder=\"C:\\QOR\"\nDefaultScriptFolder=\"C:\\QOR\\Script\"\n"
                                             "SharedInstall=yes\nSetupCreatedConfig=yes\nSetupDefaultConfig=\"5\"\n"
                                             "SetupSubsystems=\"11200000.11200000\"");
  // Unlike the full text, the short form ends with a line end.
  EXPECT_STREQ(QorAdminShortText().Ptr(), "ConfigDataFolder=\"%QOR%\"\nInstallerConfig=yes\n");
  // Only the pair (5, 4) gives true here; changing either argument gives false.
  EXPECT_TRUE(QorSharedInstall(5, 4));
  EXPECT_FALSE(QorSharedInstall(6, 4));
  EXPECT_FALSE(QorSharedInstall(5, 3));
}

// Product version, folder type and language in; the real path and the path written to the
// configuration out.
struct FOLDERCASE {
  int version;
  int foldertype;
  int language;
  const char *real;
  const char *configured;
};

// Every case uses install folder C:\Apps\QOR and own folder D:\Mine. Language 7 selects the German
// folder names. For version 6 type 2, the configured path replaces the install folder with %QOR%,
// while version 5 type 3 keeps the real path in both. Unknown type 9 gives the same result as type
// 1.
TEST(QorAdmin, DataFolderOfEachFolderType) {
  const FOLDERCASE cases[] = {
      {6, 1, 0, "%USERPROFILE%\\QOR6 Files", "%USERPROFILE%\\QOR6 Files"},
      {6, 1, 7, "%USERPROFILE%\\QOR6 Dateien", "%USERPROFILE%\\QOR6 Dateien"},
      {6, 2, 0, "C:\\Apps\\QOR\\Userfiles", "%QOR%\\Userfiles"},
      {6, 2, 7, "C:\\Apps\\QOR\\Benutzerdateien", "%QOR%\\Benutzerdateien"},
      {6, 3, 0, "%ALLUSERPROFILE%\\QOR6", "%ALLUSERPROFILE%\\QOR6"},
      {6, 4, 0, "D:\\Mine", "D:\\Mine"},
      {6, 5, 0, "%APPDATA%\\QOR6", "%APPDATA%\\QOR6"},
      {6, 9, 0, "%USERPROFILE%\\QOR6 Files", "%USERPROFILE%\\QOR6 Files"},
      {5, 1, 0, "%USERPROFILE%\\QOR Files", "%USERPROFILE%\\QOR Files"},
      {5, 1, 7, "%USERPROFILE%\\QOR Dateien", "%USERPROFILE%\\QOR Dateien"},
      {5, 2, 0, "%APPDATA%\\QOR", "%APPDATA%\\QOR"},
      {5, 3, 7, "C:\\Apps\\QOR\\Benutzerdateien", "C:\\Apps\\QOR\\Benutzerdateien"},
      {5, 4, 0, "%ALLUSERPROFILE%", "%ALLUSERPROFILE%"},
      {5, 5, 0, "D:\\Mine", "D:\\Mine"},
  };
  for (const FOLDERCASE &c : cases) {
    QORDATAFOLDER folder = QorDataFolderOf(c.version, c.foldertype, "C:\\Apps\\QOR", "D:\\Mine", c.language);
    EXPECT_STREQ(folder.Real.Ptr(), c.real) << c.version << " " << c.foldertype;
    EXPECT_STREQ(folder.Configured.Ptr(), c.configured) << c.version << " " << c.foldertype;
  }
  EXPECT_TRUE(QorStoresDataFolder(1));
  EXPECT_FALSE(QorStoresDataFolder(5));
}

// The CRT's text mode writes each line end as "\r\n"; the last line keeps none.
TEST(QorAdmin, SavedAsTextWithABackupOfTheFileItReplaces) {
  TEMPFOLDER temp;
  std::string admin = temp.Path() + "\\admin.ini";
  // No file existed before, so no backup is made.
  ASSERT_TRUE(QorSaveAdminIni(FILENAME(admin.c_str()), "A=\"1\"\nB=2"));
  EXPECT_EQ(ReadFile(admin), "A=\"1\"\r\nB=2");
  EXPECT_FALSE(FileExists(admin + ".bak"));
  // The second save first copies the earlier bytes, line ends included, to "admin.ini.bak".
  ASSERT_TRUE(QorSaveAdminIni(FILENAME(admin.c_str()), "C=3"));
  EXPECT_EQ(ReadFile(admin), "C=3");
  EXPECT_EQ(ReadFile(admin + ".bak"), "A=\"1\"\r\nB=2");
}

TEST(QorAdmin, FileWithoutAVerifiedBackupIsNeverReplaced) {
  TEMPFOLDER temp;
  std::string admin = temp.Path() + "\\admin.ini";
  WriteFile(admin, "user's own");
  WriteFile(admin + ".bak", "an older backup");
  // The existing backup differs from the current file, so saving would lose the user's file: the
  // call fails and both files stay as they were.
  EXPECT_FALSE(QorSaveAdminIni(FILENAME(admin.c_str()), "new"));
  EXPECT_EQ(ReadFile(admin), "user's own");
  EXPECT_EQ(ReadFile(admin + ".bak"), "an older backup");
  // A backup that already holds the same bytes is as good as a new one.
  WriteFile(admin + ".bak", "user's own");
  EXPECT_TRUE(QorSaveAdminIni(FILENAME(admin.c_str()), "new"));
  EXPECT_EQ(ReadFile(admin), "new");
}

TEST(QorAdmin, MovedAsideOnlyWhenItsBackupIsMade) {
  // The backup goes to the current folder, the setup program's own.
  TESTSUPPORT::INFOLDER here;
  const TEMPFOLDER &setupfolder = here.Folder();
  TEMPFOLDER target;
  std::string admin = target.Path() + "\\admin.ini";
  WriteFile(admin, "first");
  // The file leaves the target folder only after its bytes are in the backup.
  EXPECT_TRUE(QorMoveAdminIniAside(FILENAME(target.Path().c_str())));
  EXPECT_FALSE(FileExists(admin));
  EXPECT_EQ(ReadFile(setupfolder.Path() + "\\admin.ini.bak"), "first");
  // A second file finds the backup's place taken: it stays where it is.
  WriteFile(admin, "second");
  EXPECT_FALSE(QorMoveAdminIniAside(FILENAME(target.Path().c_str())));
  EXPECT_EQ(ReadFile(admin), "second");
  EXPECT_EQ(ReadFile(setupfolder.Path() + "\\admin.ini.bak"), "first");
  // The setup folder holds only the backup and no admin.ini, and the call returns false.
  EXPECT_FALSE(QorMoveAdminIniAside(FILENAME(setupfolder.Path().c_str())));
}

} // namespace

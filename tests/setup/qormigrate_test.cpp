// Taking over an earlier QOR version's settings: the exact files, backups and rewritten paths of each
// migration, a sibling folder's paths left alone, and copies that neither follow links nor leave the
// new data folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/os/registry.h"
#include "setup/qormigrate.h"
#include "tests/support/filetree.h"
#include "tests/support/links.h"
#include "tests/support/testsupport.h"

using TESTSUPPORT::FILES;
using TESTSUPPORT::FileExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::Replaced;
using TESTSUPPORT::TEMPFOLDER;

namespace {

// Reads GlobalSCBs from the current user's REXX ExecOptions key and returns 99 when the key is
// missing or the read fails, so a test expecting 0 can tell a migration that wrote 0 from one that
// wrote nothing.
DWORD ScriptingOption() {
  REGISTRY key(HKEY_CURRENT_USER, "Software\\Enterprise Alternatives\\REXX\\ExecOptions", nullptr, REGISTRY_READ);
  DWORD value = 99;
  unsigned long size = sizeof(value);
  return key.IsOpen() && key.Read("GlobalSCBs", &value, &size) ? value : 99;
}

// The old folder "QOR" beside its sibling "QOR4", whose paths no rewrite of "QOR" may touch. $OLD stands
// for the old folder, $SIB for the sibling.
struct EARLIER {
  TEMPFOLDER Temp;
  // Members are initialised in declaration order, so Temp exists before Old, Data and Sibling are
  // built from its path.
  std::string Old = Temp.Path() + "\\QOR";
  std::string Data = Temp.Path() + "\\New Data";
  std::string Sibling = Temp.Path() + "\\QOR4";
  std::string Fill(const std::string &text) const {
    // $OLD is replaced first, so "$OLDer" becomes the old folder's path followed by "er": a name
    // that shares the old folder's path only as a prefix, like the sibling "QOR4".
    return Replaced(Replaced(text, "$OLD", Old), "$SIB", Sibling);
  }
};

// Only the three values naming the old folder whole are expected to change; the sibling, the
// prefix-only name and the value under "other" stay.
const char STANDARD[] = "ScriptPath=\"$OLD\\Script\"\r\nLogPath=\"$OLD\"\r\nUnixPath=\"$OLD/ssh\"\r\n"
                        "OtherPath=\"$SIB\\x\"\r\nPrefixPath=\"$OLDer\"\r\nother=\"$OLD\\Script\"\r\n";
const char STANDARD_REWRITTEN[] = "ScriptPath=\"%QORFILES%\\Script\"\r\nLogPath=\"%QORFILES%\"\r\n"
                                  "UnixPath=\"%QORFILES%/ssh\"\r\nOtherPath=\"$SIB\\x\"\r\nPrefixPath=\"$OLDer\"\r\n"
                                  "other=\"$OLD\\Script\"\r\n";
// The lower-case "script" naming the old folder is rewritten; "Script" naming the sibling is not.
const char HOSTS[] = "[host]\r\nscript=\"$OLD\\Script\\login.rex\"\r\nScript=\"$SIB\\login.rex\"\r\n";
const char HOSTS_REWRITTEN[] = "[host]\r\nscript=\"%QORFILES%\\Script\\login.rex\"\r\nScript=\"$SIB\\login.rex\"\r\n";

// The folder matches only when a separator or the closing quote follows it: "C:\QOR4\x" keeps its
// text because "4" follows "C:\QOR". A trailing backslash on the folder still matches, key and
// folder match in any case, the key is written back as given, and "/" counts as a separator. An
// unclosed quote, an unquoted value, empty text or an empty folder leave the text unchanged.
TEST(QorMigration, RewritesOnlyWholeFolders) {
  struct CASE {
    const char *text, *folder, *expected;
  } cases[] = {
      {"Path=\"C:\\QOR\\x\"", "C:\\QOR", "Path=\"%QORFILES%\\x\""},
      {"Path=\"C:\\QOR4\\x\"", "C:\\QOR", "Path=\"C:\\QOR4\\x\""},
      {"Path=\"C:\\QOR\"", "C:\\QOR\\", "Path=\"%QORFILES%\""},
      {"path=\"c:\\qor/x\" Path=\"C:\\QOR\\y\"", "C:\\QOR", "Path=\"%QORFILES%/x\" Path=\"%QORFILES%\\y\""},
      {"Path=\"C:\\QOR", "C:\\QOR", "Path=\"C:\\QOR"},
      {"Path=C:\\QOR\\x", "C:\\QOR", "Path=C:\\QOR\\x"},
      {"", "C:\\QOR", ""},
      {"Path=\"x\"", "", "Path=\"x\""},
  };
  // The input text is streamed with a failure, so a mismatch names its case.
  for (const CASE &c : cases)
    EXPECT_STREQ(RewriteFolderPaths(c.text, "Path=\"", c.folder, "%QORFILES%").Ptr(), c.expected) << c.text;
}

// The data folder already holds its own Colortable.cfg; the expected tree shows neither that
// content nor PHONEBK or qor.exe from the old folder.
TEST(QorMigration, FromVersion4WithBackupsRenamesAndRewrites) {
  EARLIER e;
  FILES old = {{"Options\\standard.cfg", e.Fill(STANDARD)},
               {"Options\\Colortable.cfg", "colours"},
               {"Options\\QORHOSTS.INI", e.Fill(HOSTS)},
               {"Script\\login.rex", "say hi"},
               {"SSH\\known_hosts", "keys"},
               {"PHONEBK", "old phone book"},
               {"qor.exe", "program"}};
  TESTSUPPORT::PlantFiles(e.Old, old);
  TESTSUPPORT::PlantFiles(e.Data, {{"Options\\Colortable.cfg", "the new version's own"}});
  // An empty work folder as the registry may give it: its terminating zero byte kept.
  STRING emptyvalue;
  // One zero byte is appended, so the value is non-empty yet names no folder; the expected tree
  // shows the files taken from the old folder.
  emptyvalue.AppendBytes("", 1);
  QorMigrateSettings6(FILENAME(e.Data.c_str()), TRUE, "V4", e.Old.c_str(), emptyvalue);
  // The backup holds the old files as they were, before any path in them was rewritten.
  const std::string backup = "Previous Version Files (Backup)\\";
  FILES expected = {{backup + "Options\\standard.cfg", e.Fill(STANDARD)},
                    {backup + "Options\\Colortable.cfg", "colours"},
                    {backup + "Options\\QORHOSTS.INI", e.Fill(HOSTS)},
                    {backup + "Script\\login.rex", "say hi"},
                    {backup + "SSH\\known_hosts", "keys"},
                    {"Options\\standard.cfg", e.Fill(STANDARD_REWRITTEN)},
                    {"Options\\Colortable.qorini", "colours"},
                    {"Options\\Colortable.cfg.old", "colours"},
                    {"Options\\QORHOSTS.INI", e.Fill(HOSTS_REWRITTEN)},
                    {"Script\\login.rex", "say hi"},
                    {"SSH\\known_hosts", "keys"}};
  EXPECT_EQ(TESTSUPPORT::FileTree(e.Data), expected);
  // The old folder is compared with the planted files, so the migration must leave it unchanged.
  EXPECT_EQ(TESTSUPPORT::FileTree(e.Old), old);
  // A successful version 4 migration also sets the scripting option to 0.
  EXPECT_EQ(ScriptingOption(), 0u);
}

// Version 3 has no QORHOSTS.INI, so the planted PHONEBK content is expected to arrive, rewritten,
// as Options\QORHOSTS.INI.
TEST(QorMigration, FromVersion3TakesThePhoneBookWhenTheHostsAreMissing) {
  EARLIER e;
  TESTSUPPORT::PlantFiles(e.Old, {{"Options\\standard.cfg", e.Fill(STANDARD)}, {"PHONEBK", e.Fill(HOSTS)}});
  QorMigrateSettings6(FILENAME(e.Data.c_str()), TRUE, "V3", e.Old.c_str(), "");
  FILES data = TESTSUPPORT::FileTree(e.Data);
  EXPECT_EQ(data["Options\\QORHOSTS.INI"], e.Fill(HOSTS_REWRITTEN));
  EXPECT_EQ(data["Options\\standard.cfg"], e.Fill(STANDARD_REWRITTEN));
  // A size of 3 allows exactly one file besides the two checked.
  EXPECT_EQ(data.size(), 3u);
}

// The same file in both folders: the copy from the work folder must be the one left in the data
// folder.
TEST(QorMigration, FromVersion4ItsWorkFolderWins) {
  EARLIER e;
  std::string work = e.Temp.Path() + "\\Work";
  TESTSUPPORT::PlantFiles(e.Old, {{"Options\\standard.cfg", "from the program folder"}});
  TESTSUPPORT::PlantFiles(work, {{"Options\\standard.cfg", "from the work folder"}});
  QorMigrateSettings6(FILENAME(e.Data.c_str()), TRUE, "V4", e.Old.c_str(), work.c_str());
  EXPECT_EQ(ReadFile(e.Data + "\\Options\\standard.cfg"), "from the work folder");
}

TEST(QorMigration, FromVersion5LeavesLogsAndCachesBehind) {
  EARLIER e;
  std::string work = e.Temp.Path() + "\\QOR Files";
  FILES old = {{"options\\colortable.ini", "colours"}, {"options\\standard.cfg", "cfg"},
               {"session.LOG", "log"},                 {"calls.fee", "fee"},
               {"book.qph", "cache"},                  {"sub\\help.gid", "gid"},
               {"sub\\help.hlp", "hlp"},               {"scripts\\s.rex", "rex"}};
  TESTSUPPORT::PlantFiles(work, old);
  QorMigrateSettings6(FILENAME(e.Data.c_str()), TRUE, "V5", "C:\\Program Files\\QOR5", work.c_str());
  const std::string backup = "QOR Files V5 Backup\\";
  FILES expected = {{backup + "options\\colortable.ini", "colours"},
                    {backup + "options\\standard.cfg", "cfg"},
                    {backup + "scripts\\s.rex", "rex"},
                    {"options\\ColorTable.qorini", "colours"},
                    {"options\\standard.cfg", "cfg"},
                    {"scripts\\s.rex", "rex"}};
  EXPECT_EQ(TESTSUPPORT::FileTree(e.Data), expected);
  // The work folder must keep every planted file, including those not taken.
  EXPECT_EQ(TESTSUPPORT::FileTree(work), old);
}

// Three calls copy nothing: one without yes, one whose data folder lies inside the old folder
// (given with a trailing backslash), and one whose data folder is the old folder itself.
TEST(QorMigration, NothingWithoutYesOrIntoTheOldFolderItself) {
  EARLIER e;
  TESTSUPPORT::PlantFiles(e.Old, {{"Options\\standard.cfg", "cfg"}});
  QorMigrateSettings6(FILENAME(e.Data.c_str()), FALSE, "V4", e.Old.c_str(), "");
  EXPECT_TRUE(TESTSUPPORT::FileTree(e.Data).empty());
  std::string inside = e.Old + "\\Userfiles";
  QorMigrateSettings6(FILENAME(inside.c_str()), TRUE, "V4", (e.Old + "\\").c_str(), "");
  QorMigrateSettings6(FILENAME(e.Old.c_str()), TRUE, "V3", e.Old.c_str(), "");
  EXPECT_EQ(TESTSUPPORT::FileTree(e.Old), (FILES{{"Options\\standard.cfg", "cfg"}}));
}

TEST(QorMigration, Version5TakesOverAVersion4ProgramFolder) {
  EARLIER e;
  FILES old = {{"Options\\standard.cfg", e.Fill(STANDARD)},
               {"Options\\QORHOSTS.INI", e.Fill(HOSTS)},
               {"Script\\x.rex", "rex"},
               {"Colortable.cfg", "colours"}};
  TESTSUPPORT::PlantFiles(e.Old, old);
  QorMigrateSettings5(FILENAME(e.Data.c_str()), TRUE, (e.Old + "\\").c_str());
  FILES data = TESTSUPPORT::FileTree(e.Data);
  EXPECT_EQ(data, (FILES{{"Options\\standard.cfg", e.Fill(STANDARD_REWRITTEN)},
                         {"Options\\QORHOSTS.INI", e.Fill(HOSTS_REWRITTEN)},
                         {"Options\\Colortable.ini", "colours"},
                         {"Script\\x.rex", "rex"}}));
  FILES home = TESTSUPPORT::FileTree(e.Old);
  EXPECT_EQ(home["OptionsV4.bak\\standard.cfg"], e.Fill(STANDARD));
  EXPECT_EQ(home["OptionsV4.bak\\QORHOSTS.INI"], e.Fill(HOSTS));
  // The old folder gains only the two OptionsV4.bak copies; nothing in it is removed.
  EXPECT_EQ(home.size(), old.size() + 2);
}

// Options\linked in the old folder points outside, and the data folder's Script is a link to
// another folder; the migration must copy nothing through the first and write nothing through the
// second.
TEST(QorMigration, CopiesNeitherFollowFolderLinksNorWriteThroughThem) {
  EARLIER e;
  std::string outside = e.Temp.Path() + "\\outside";
  std::string elsewhere = e.Temp.Path() + "\\elsewhere";
  TESTSUPPORT::PlantFiles(outside, {{"precious.txt", "keep me"}});
  TESTSUPPORT::PlantFiles(elsewhere, {{"mine.txt", "mine"}});
  TESTSUPPORT::PlantFiles(e.Old, {{"Options\\standard.cfg", "cfg"}, {"Script\\login.rex", "rex"}});
  CreateDirectoryA(e.Data.c_str(), nullptr);
  TESTSUPPORT::FOLDERLINK linkedfolder(e.Old + "\\Options\\linked", outside);
  TESTSUPPORT::FOLDERLINK wayout(e.Data + "\\Script", elsewhere);
  // Links are made before the check, so a system that cannot make them skips the test instead of
  // passing it without links.
  if (!linkedfolder.Made || !wayout.Made)
    GTEST_SKIP() << "this system makes no links to folders";
  QorMigrateSettings6(FILENAME(e.Data.c_str()), TRUE, "V4", e.Old.c_str(), "");
  EXPECT_EQ(ReadFile(e.Data + "\\Options\\standard.cfg"), "cfg");
  EXPECT_FALSE(FileExists(e.Data + "\\Options\\linked\\precious.txt"));
  EXPECT_EQ(TESTSUPPORT::FileTree(elsewhere), (FILES{{"mine.txt", "mine"}}));
  EXPECT_EQ(TESTSUPPORT::FileTree(outside), (FILES{{"precious.txt", "keep me"}}));
  // The backup is a real folder of the new one: it gets the script.
  EXPECT_EQ(ReadFile(e.Data + "\\Previous Version Files (Backup)\\Script\\login.rex"), "rex");
}

// Options\secret.cfg in the old folder is a link to an outside file, and the data folder's
// Colortable.qorini is a link to another outside file that the migration would otherwise write.
TEST(QorMigration, CopiesNeitherFollowFileLinksNorWriteThroughThem) {
  EARLIER e;
  std::string outside = e.Temp.Path() + "\\outside";
  TESTSUPPORT::PlantFiles(outside, {{"precious.txt", "keep me"}, {"target.cfg", "not yours"}});
  TESTSUPPORT::PlantFiles(e.Old, {{"Options\\standard.cfg", "cfg"}, {"Options\\Colortable.cfg", "colours"}});
  CreateDirectoryA(e.Data.c_str(), nullptr);
  CreateDirectoryA((e.Data + "\\Options").c_str(), nullptr);
  TESTSUPPORT::FILELINK linkedfile(e.Old + "\\Options\\secret.cfg", outside + "\\precious.txt");
  TESTSUPPORT::FILELINK wayout(e.Data + "\\Options\\Colortable.qorini", outside + "\\target.cfg");
  if (!linkedfile.Made || !wayout.Made)
    GTEST_SKIP() << "this system shows links to files as the files themselves";
  QorMigrateSettings6(FILENAME(e.Data.c_str()), TRUE, "V4", e.Old.c_str(), "");
  EXPECT_EQ(ReadFile(e.Data + "\\Options\\standard.cfg"), "cfg");
  EXPECT_FALSE(FileExists(e.Data + "\\Options\\secret.cfg"));
  EXPECT_EQ(ReadFile(outside + "\\target.cfg"), "not yours");
  // Without its copy the old colour table is not renamed.
  EXPECT_EQ(ReadFile(e.Data + "\\Options\\Colortable.cfg"), "colours");
}

} // namespace

// The processing of "setup.cfg": language variants, continuation keys, the value conventions, and the
// session state with its initial values, built-in hooks and the hook library.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/app/orlix.h"
#include "setup/hooklibrary.h"
#include "setup/setupcfg.h"
#include "setup/setupstate.h"
#include "tests/support/casename.h"
#include "tests/support/hashentries.h"
#include "tests/support/testsupport.h"

namespace {

using TESTSUPPORT::ENTRIES;
using TESTSUPPORT::Entries;
using TESTSUPPORT::Text;

// One row of the table: Name becomes the test's name through CASENAME, Config is the text of the
// table, Suffix the language chosen, Expected all entries afterwards.
struct LANGUAGECASE {
  const char *Name;
  const char *Config;
  const char *Suffix;
  ENTRIES Expected;
};

class LanguageSuffix : public ::testing::TestWithParam<LANGUAGECASE> {};

} // namespace

TEST_P(LanguageSuffix, GivesTheTable) {
  HASH table{STRING(GetParam().Config)};
  ApplyLanguageSuffix(table, GetParam().Suffix);
  EXPECT_EQ(Entries(table), GetParam().Expected);
}

// A key with the suffix, matched without regard to case, replaces its base, and keys of other
// languages are dropped. Continuations _0 to _23 are appended in numeric order, so B=1, B_1=3,
// B_0=2 give "123". A number beyond 23, one with a leading zero, or a continuation without a base
// stays a key of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageSuffix,
    ::testing::Values(
        LANGUAGECASE{"replaces", "Intro=en\nIntro.de=de\nIntro.fr=fr", ".de", {{"Intro", "de"}}},
        LANGUAGECASE{"otherlanguage", "Intro=en\nIntro.de=de\nIntro.fr=fr", ".hu", {{"Intro", "en"}}},
        LANGUAGECASE{"suffixcase", "Intro=en\nIntro.DE=de", ".de", {{"Intro", "de"}}},
        LANGUAGECASE{"creates", "Title.de=Titel", ".de", {{"Title", "Titel"}}},
        LANGUAGECASE{"dropped", "Title.de=Titel", ".fr", {}},
        LANGUAGECASE{"continuations", "Readme=a\nReadme_0=b\nReadme_1=c\nReadme_23=d", ".de", {{"Readme", "abcd"}}},
        LANGUAGECASE{"gap", "Readme=a\nReadme_1=c\nReadme_5=e", ".de", {{"Readme", "ace"}}},
        LANGUAGECASE{"beyond23", "Readme=a\nReadme_24=x", ".de", {{"Readme", "a"}, {"Readme_24", "x"}}},
        LANGUAGECASE{"nobase", "Readme_0=b", ".de", {{"Readme_0", "b"}}},
        LANGUAGECASE{"leadingzero", "Readme=a\nReadme_01=x", ".de", {{"Readme", "a"}, {"Readme_01", "x"}}},
        LANGUAGECASE{"languagecontinuation", "Intro=a\nIntro_0.de=b\nIntro_0.fr=c", ".de", {{"Intro", "ab"}}},
        LANGUAGECASE{"underscorekey", "My_Key=a\nMy_Key_0=b", ".de", {{"My_Key", "a"}, {"My_Key_0", "b"}}},
        LANGUAGECASE{"order", "B=1\nB_1=3\nB_0=2\nA.de=x", ".de", {{"A", "x"}, {"B", "123"}}},
        LANGUAGECASE{"nodot", "Plain=1\nOther_=2", ".de", {{"Other_", "2"}, {"Plain", "1"}}},
        // Found by the fuzz target: no key may keep the suffix, no continuation may stay beside its base.
        LANGUAGECASE{"suffixtwice", "A.de=1\nA.de.de=2", ".de", {{"A", "2"}}},
        LANGUAGECASE{"continuationtwice", "K=a\nK_0=b\nK_0=c", ".de", {{"K", "ab"}}}),
    TESTSUPPORT::CASENAME());

// CfgNumber reads the leading digits, so "12abc" gives 12, and an empty, missing or non-numeric
// value gives 0. CfgList splits at '|' and drops empty fields: "a;b||c:1|" gives "a;b" and "c:1".
TEST(SetupCfg, NumbersAndLists) {
  HASH table(STRING("N=12abc\nE=\nL=a;b||c:1|\nX=x"));
  EXPECT_EQ(CfgNumber(table, "N"), 12);
  EXPECT_EQ(CfgNumber(table, "E"), 0);
  EXPECT_EQ(CfgNumber(table, "Missing"), 0);
  EXPECT_EQ(CfgNumber(table, "X"), 0);
  STRINGARRAY fields = CfgList(table, "L");
  ASSERT_EQ(fields.Count(), 2);
  EXPECT_STREQ(fields.Get(0)->Ptr(), "a;b");
  EXPECT_STREQ(fields.Get(1)->Ptr(), "c:1");
  EXPECT_EQ(CfgList(table, "Missing2").Count(), 0);
  // Looking up a missing key leaves it in the table afterwards.
  EXPECT_TRUE(table.Exists("Missing"));
}

TEST(SetupCfg, LoadsFromTheCurrentFolder) {
  TESTSUPPORT::INFOLDER here;
  ASSERT_TRUE(
      TESTSUPPORT::WriteFile(SETUPCFG_FILENAME, "AppName=Demo\r\nAppName.de=Vorführung\r\nMsg=a\r\nMsg_0=b\r\n"));
  HASH table;
  ASSERT_TRUE(table.Load(SETUPCFG_FILENAME));
  ApplyLanguageSuffix(table, ".de");
  // The CRLF line ends are stripped, and the two UTF-8 bytes of "ü" arrive as the single byte
  // \xfc.
  EXPECT_EQ(Entries(table), (ENTRIES{{"AppName", "Vorf\xfchrung"}, {"Msg", "ab"}})); // written as UTF-8
}

TEST(SetupCfg, AByteOrderMarkDoesNotHideTheFirstKey) {
  TESTSUPPORT::INFOLDER here;
  // Without skipping these three bytes, the first key would be read with them in front and
  // "AppName" would not be found.
  ASSERT_TRUE(TESTSUPPORT::WriteFile(SETUPCFG_FILENAME, "\xEF\xBB\xBF" "AppName=Demo\r\nIniKey=demo\r\n"));
  HASH table;
  ASSERT_TRUE(table.Load(SETUPCFG_FILENAME));
  EXPECT_EQ(Entries(table), (ENTRIES{{"AppName", "Demo"}, {"IniKey", "demo"}}));
}

// The session state is global to the process. The entry is therefore deleted again so that later
// tests find the table empty.
TEST(SessionState, InitialValues) {
  for (const STRING *empty : {&InstallDir, &ProductTitle, &CeAppMgrPath, &ProgramGroupDir}) {
    EXPECT_TRUE(empty->IsNull());
    EXPECT_EQ(empty->Length(), 0);
  }
  EXPECT_EQ(Text(InstallTypeChoice), "0");
  EXPECT_EQ(Text(CommonProgramGroup), "0");
  EXPECT_EQ(SetupCfg.Count(), 0);
  // A page's default stays in the table for later readers.
  SetupCfg.Get("DesktopIcon").Default(STRING("1"));
  // The lookup uses a different case and still finds the entry, so keys match without regard to
  // case.
  EXPECT_EQ(Text(SetupCfg.Get("desktopicon")), "1");
  SetupCfg.Delete("DesktopIcon");
}

TEST(SessionState, BuiltInHooksAcceptEverythingAndTheDummyTraces) {
  TESTSUPPORT::INFOLDER here;
  std::string log = here.Folder().File("hooks.log");
  // The trace is switched on before the calls and closed before it is read, so the file is
  // complete.
  ASSERT_TRUE(LogitSwitch(("/LOGIT:" + log).c_str()));
  EXPECT_EQ(fpSetupHook(256, "ADDPRINTER"), 1);
  EXPECT_EQ(fpNewSetupHook(3, 4, 0, 0, 0, nullptr), 1);
  LogitSwitch("/LOGITCLOSE");
  std::string trace = TESTSUPPORT::ReadFile(log);
  EXPECT_NE(trace.find("] SETUP::NewSetupHookDummy 3 4 "), std::string::npos) << trace;
}

// Setup main frees the hook library at its end: no hook pointer may be left pointing into it.
TEST(HookLibrary, PointsTheHooksAtItsExportsAndResetsBothWhenFreed) {
  TESTSUPPORT::TEMPFOLDER folder;
  std::string tools = TESTSUPPORT::Env("ORLIX_TOOLS_DIR");
  // The test library is placed under the name SETUPHOOK.dll, which HOOKLIBRARY looks for in the
  // folder it is given.
  ASSERT_TRUE(CopyFileA((tools + "\\testhook.dll").c_str(), folder.File("SETUPHOOK.dll").c_str(), FALSE));
  {
    HOOKLIBRARY hooks{STRING(folder.Path().c_str())};
    ASSERT_TRUE(hooks.Loaded());
    ASSERT_NE(fpSetupHook, nullptr);
    ASSERT_NE(fpNewSetupHook, nullptr);
    // The new-style hook now points into the library, not at the built-in dummy.
    EXPECT_NE(fpNewSetupHook, &NewSetupHookDummy);
    fpSetupHook(256, "FROMTEST");
    fpNewSetupHook(5, 6, 0, 0, 0, nullptr);
  }
  EXPECT_EQ(fpSetupHook, nullptr);
  EXPECT_EQ(fpNewSetupHook, nullptr);
  // Restores the built-in hooks, so later tests in this process do not call through null pointers.
  fpSetupHook = SetupHookDefault;
  fpNewSetupHook = NewSetupHookDummy;
  std::string calls = TESTSUPPORT::ReadFile(folder.File("hookcalls.log"));
  // The test library writes each call it receives to hookcalls.log in that folder, in order.
  EXPECT_NE(calls.find("SetupHook 256 FROMTEST\r\nNewSetupHook 5 6\r\n"), std::string::npos) << calls;
}

TEST(HookLibrary, WithoutALibraryTheHooksStayBuiltIn) {
  TESTSUPPORT::TEMPFOLDER folder;
  {
    HOOKLIBRARY hooks{STRING(folder.Path().c_str())};
    EXPECT_FALSE(hooks.Loaded());
  }
  // With no library found, destruction keeps the built-in hooks rather than setting them to null.
  EXPECT_EQ(fpSetupHook, &SetupHookDefault);
  EXPECT_EQ(fpNewSetupHook, &NewSetupHookDummy);
}

// Command-line splitting, the switch queries, argument files and the language module's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/approot.h"
#include "framework/app/argfiles.h"
#include "framework/app/arguments.h"
#include "tests/support/testsupport.h"

namespace {

// Copies each entry of the list into a std::string, in index order from 0 to Count() - 1, so that
// whole lists can be compared with a single EXPECT_EQ and a mismatch prints every argument.
std::vector<std::string> Texts(const ARGUMENTLIST &list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.Count(); i++)
    texts.push_back(list.Get(i).Ptr());
  return texts;
}

// Expected holds only what follows argument 0, because Split always puts its second parameter at
// index 0, whatever the command line says.
struct SPLITCASE {
  const char *CommandLine;
  std::vector<std::string> Expected; // after argument 0
};

class CommandLineSplit : public ::testing::TestWithParam<SPLITCASE> {};

// The expected list is built as the program path followed by the case's entries. Example:
// "setup.exe \"two words\"x" gives "C:\\self\\setup.exe", "setup.exe", "two words", "x": the
// closing quote ends an argument even without a blank after it.
TEST_P(CommandLineSplit, SplitsAtBlanksAndQuotes) {
  const SPLITCASE &c = GetParam();
  std::vector<std::string> expected = {"C:\\self\\setup.exe"};
  expected.insert(expected.end(), c.Expected.begin(), c.Expected.end());
  EXPECT_EQ(Texts(ARGUMENTLIST::Split(c.CommandLine, "C:\\self\\setup.exe")), expected);
}

// Runs of blanks and tabs separate arguments, and leading or trailing blanks add nothing. An
// unterminated quote takes the rest of the line as one argument. A pair of quotes gives one empty
// argument. An empty line leaves only argument 0.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineSplit,
                         ::testing::Values(SPLITCASE{"\"C:\\Program Files\\x\\setup.exe\" -remove",
                                                     {"C:\\Program Files\\x\\setup.exe", "-remove"}},
                                           SPLITCASE{"  setup.exe   /a   b  ", {"setup.exe", "/a", "b"}},
                                           SPLITCASE{"setup.exe \"two words\"x", {"setup.exe", "two words", "x"}},
                                           SPLITCASE{"setup.exe \"unterminated rest",
                                                     {"setup.exe", "unterminated rest"}},
                                           SPLITCASE{"setup.exe \"\"", {"setup.exe", ""}}, SPLITCASE{"", {}},
                                           SPLITCASE{"setup.exe\t-a", {"setup.exe", "-a"}}));

// 260 tokens "a0 " to "a259 " go in. Index i + 1 holds "ai" up to index 253 ("a252"). Index 254
// takes the whole rest, "a253" to "a259" joined by blanks, with the trailing blank gone, so the
// list holds 255 entries.
TEST(CommandLineSplit, RestBeyond253BecomesOneArgument) {
  std::string line;
  for (int i = 0; i < 260; i++)
    line += "a" + std::to_string(i) + " ";
  std::vector<std::string> split = Texts(ARGUMENTLIST::Split(line.c_str(), "self"));
  ASSERT_EQ(split.size(), 255u);
  EXPECT_EQ(split[253], "a252");
  EXPECT_EQ(split[254], "a253 a254 a255 a256 a257 a258 a259");
}

// Arg is the expected TestArg answer. ArgValue is the expected TestArgValue answer and Value the
// expected GetArgValue answer, both for occurrence N of Name.
struct QUERYCASE {
  std::vector<const char *> Arguments;
  const char *Name;
  int N;
  BOOL Arg;
  BOOL ArgValue;
  const char *Value; // nullptr: a null STRING
};

class ArgumentQueries : public ::testing::TestWithParam<QUERYCASE> {};

// The list is filled with Add in the case's order, "self" included at index 0, and all three
// queries use the same name and occurrence.
TEST_P(ArgumentQueries, AnswerLikeTheSwitchSyntax) {
  const QUERYCASE &c = GetParam();
  ARGUMENTLIST list;
  for (const char *item : c.Arguments)
    list.Add(STRING(item));
  EXPECT_EQ(list.TestArg(c.Name), c.Arg);
  EXPECT_EQ(list.TestArgValue(c.Name, c.N), c.ArgValue);
  STRING value = list.GetArgValue(c.Name, c.N);
  if (c.Value)
    EXPECT_STREQ(value.Ptr(), c.Value);
  else
    EXPECT_TRUE(value.IsNull());
}

// As tabulated: "-X" is a bare switch with no value, while "/X" is bare and gives an empty but
// non-null value. "/X:1" gives "1", but "-X:1" gives nothing. With N = 1, "-x" then "/X:2" yields
// "2", so names match regardless of case. "-LANG FRENCH" takes the next argument as the value, and
// "/langFRENCH" gives "FRENCH" without a colon. "/LOGIT" answers "IT" for "LOG", and "remove"
// without a prefix is no switch.
INSTANTIATE_TEST_SUITE_P(Cases, ArgumentQueries,
                         ::testing::Values(QUERYCASE{{"self", "-X"}, "X", 0, TRUE, TRUE, nullptr},
                                           QUERYCASE{{"self", "/X:1"}, "X", 0, FALSE, TRUE, "1"},
                                           QUERYCASE{{"self", "/X"}, "X", 0, TRUE, FALSE, ""},
                                           QUERYCASE{{"self", "-X:1"}, "X", 0, FALSE, FALSE, nullptr},
                                           QUERYCASE{{"self", "-x", "/X:2"}, "X", 1, TRUE, TRUE, "2"},
                                           QUERYCASE{{"self", "-X"}, "X", 1, TRUE, FALSE, nullptr},
                                           QUERYCASE{{"self", "/LANG:FRENCH"}, "LANG", 0, FALSE, TRUE, "FRENCH"},
                                           QUERYCASE{{"self", "/langFRENCH"}, "LANG", 0, FALSE, FALSE, "FRENCH"},
                                           QUERYCASE{{"self", "-LANG", "FRENCH"}, "LANG", 0, TRUE, TRUE, "FRENCH"},
                                           QUERYCASE{{"self", "-LANG"}, "LANG", 0, TRUE, TRUE, nullptr},
                                           QUERYCASE{{"self", "remove"}, "remove", 0, FALSE, FALSE, nullptr},
                                           QUERYCASE{{"self", "/LOGIT"}, "LOG", 0, FALSE, FALSE, "IT"}));

// The program folder's commandline.ini comes first, then the start folder's commandline.ini, then
// its setup_commandline.ini.
TEST(ArgumentFiles, FoundBesideTheProgramThenInTheStartFolderOnce) {
  TESTSUPPORT::TEMPFOLDER program, start;
  STRING exe = STRING(program.Path().c_str()) + "\\setup.exe";
  TESTSUPPORT::WriteFile(program.File("commandline.ini"), "/A\n");
  TESTSUPPORT::WriteFile(start.File("setup_commandline.ini"), "/B\n");
  TESTSUPPORT::WriteFile(start.File("commandline.ini"), "/C\n");
  std::vector<STRING> files = FindArgumentFiles(exe, STRING(program.Path().c_str()), STRING(start.Path().c_str()));
  ASSERT_EQ(files.size(), 3u);
  EXPECT_TRUE(files[0] == (program.File("commandline.ini")).c_str());
  EXPECT_TRUE(files[1] == (start.File("commandline.ini")).c_str());
  EXPECT_TRUE(files[2] == (start.File("setup_commandline.ini")).c_str());
  // With the start folder equal to the program folder, that folder is searched once, so its single
  // file counts once.
  std::vector<STRING> same = FindArgumentFiles(exe, STRING(program.Path().c_str()), STRING(program.Path().c_str()));
  EXPECT_EQ(same.size(), 1u);
  // A root folder reads "D:\\" as the start folder and "D:" as the program's; case does not matter either.
  std::string upper = program.Path();
  for (char &c : upper)
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  // The upper-cased program path with a trailing backslash still counts as the same folder: one
  // file, not two.
  EXPECT_EQ(FindArgumentFiles(exe, STRING(program.Path().c_str()), STRING((upper + "\\").c_str())).size(), 1u);
  // Even with setup_commandline.ini now beside commandline.ini in that folder, a program named
  // setup.com in the same start folder still gets one file.
  STRING other = STRING(program.Path().c_str()) + "\\setup.com";
  TESTSUPPORT::WriteFile(program.File("setup_commandline.ini"), "/D\n");
  EXPECT_EQ(FindArgumentFiles(other, STRING(program.Path().c_str()), STRING(program.Path().c_str())).size(), 1u);
}

// Blanks, tabs and CR around each line are stripped. In this input the empty line and the
// blank-only line after it come out as one empty entry. A 100000-character line comes back whole,
// a last line without a newline still counts, and a missing file gives an empty list.
TEST(ArgumentFiles, LinesAreStrippedAndBlankLinesKeptAsEmptyArguments) {
  TESTSUPPORT::TEMPFOLDER folder;
  std::string longline(100000, 'v');
  TESTSUPPORT::WriteFile(folder.File("commandline.ini"), "  /LANG:GER \t\r\n\r\n   \r\n/X:" + longline + "\nlast");
  std::vector<STRING> lines = ReadArgumentFile(STRING(folder.File("commandline.ini").c_str()));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_STREQ(lines[0].Ptr(), "/LANG:GER");
  EXPECT_STREQ(lines[1].Ptr(), "");
  EXPECT_EQ(std::string(lines[2].Ptr()), "/X:" + longline);
  EXPECT_STREQ(lines[3].Ptr(), "last");
  EXPECT_TRUE(ReadArgumentFile(STRING(folder.File("missing.ini").c_str())).empty());
}

// The name is the application name followed by the lower-case language name and ".dll". The plain
// id 10 also maps to the English module.
TEST(LanguageModule, NamedAfterTheApplicationAndLocale) {
  EXPECT_STREQ(LanguageModuleName("setup", LOCALE_ID_GERMAN).Ptr(), "setupgerman.dll");
  EXPECT_STREQ(LanguageModuleName("setup", LOCALE_ID_FRENCH).Ptr(), "setupfrench.dll");
  EXPECT_STREQ(LanguageModuleName("setup", LOCALE_ID_HUNGARIAN).Ptr(), "setuphungarian.dll");
  EXPECT_STREQ(LanguageModuleName("setup", LOCALE_ID_ENGLISH).Ptr(), "setupenglish.dll");
  EXPECT_STREQ(LanguageModuleName("setup", 10).Ptr(), "setupenglish.dll");
}

// A Release or debug2 folder is replaced by its parent only once that parent holds main.cpp. An
// Output folder is kept even then.
TEST(DevelopmentFolder, BuildFolderIsDroppedOnlyBesideSources) {
  TESTSUPPORT::TEMPFOLDER root;
  STRING base(root.Path().c_str());
  EXPECT_STREQ(ApplyDevelopmentFolderRule(base + "\\Release").Ptr(), (base + "\\Release").Ptr());
  TESTSUPPORT::WriteFile(root.File("main.cpp"), "");
  EXPECT_STREQ(ApplyDevelopmentFolderRule(base + "\\Release").Ptr(), base.Ptr());
  EXPECT_STREQ(ApplyDevelopmentFolderRule(base + "\\debug2").Ptr(), base.Ptr());
  EXPECT_STREQ(ApplyDevelopmentFolderRule(base + "\\Output").Ptr(), (base + "\\Output").Ptr());
}

} // namespace

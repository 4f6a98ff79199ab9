// The trace: nothing without a switch, line prefixes, lines built across calls, levels and the switch table.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "framework/app/approot.h"
#include "framework/app/crashlevel.h"
#include "framework/app/logstate.h"
#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "tests/support/casename.h"
#include "tests/support/childprocess.h"
#include "tests/support/testsupport.h"
#include "tests/support/tracecapture.h"

// With no logging switch given, LOGIT returns FALSE and LogitActive reports no logging.
TEST(Logit, WritesNothingWithoutASwitch) {
  EXPECT_FALSE(LogitActive());
  EXPECT_FALSE(LOGIT("nobody hears this\n"));
}

// "abc" and "def\n" from two calls form one line with a single prefix. A "\n" inside the text
// stays as it is, and only the final one becomes "\r\n". "%%" becomes "%", and text without
// arguments passes through. Each log opens with "Logging starts at" and "Running as" lines.
TEST(Logit, LinesCarryOnePrefixAndEndInCrLf) {
  TESTSUPPORT::TRACECAPTURE log;
  EXPECT_TRUE(LOGIT("abc"));
  LOGIT("def\n");
  LOGIT("inner\nline end %d\n", 5);
  LOGIT("100%% done\n");
  LOGIT("no format here\n");
  // The log is closed before its content is read.
  LogitSwitch("/LOGITCLOSE");
  std::string content = log.Content();
  std::regex line(R"(\[\d{3}\.\d{3}:[0-9a-f]{4,5}\] abcdef\r\n)");
  EXPECT_TRUE(std::regex_search(content, line)) << content;
  EXPECT_NE(content.find("] inner\nline end 5\r\n"), std::string::npos) << content;
  EXPECT_NE(content.find("] 100% done\r\n"), std::string::npos) << content;
  EXPECT_NE(content.find("] no format here\r\n"), std::string::npos);
  EXPECT_NE(content.find("] Logging starts at "), std::string::npos);
  EXPECT_NE(content.find("] Running as "), std::string::npos);
}

// Level 2 stays hidden until "/D:3", and the 0x20 category stays hidden throughout. "/D:16" adds
// 0x10 to the existing 3, giving 0x13, so "/D" ORs into the level.
TEST(Logit, LevelsFilterByVerbosityAndCategory) {
  TESTSUPPORT::TRACECAPTURE log(0, "-logit:");
  EXPECT_FALSE(LOGIT(2, "hidden level 2\n"));
  EXPECT_TRUE(LogitSwitch("/D:3"));
  EXPECT_TRUE(LOGIT(2, "shown level 2\n"));
  EXPECT_FALSE(LOGIT(2 | 0x20, "hidden category\n"));
  EXPECT_TRUE(LogitSwitch("/D:16"));
  EXPECT_TRUE(LOGIT(3 | 0x10, "shown category\n"));
  // With a null text, LOGIT writes nothing and only reports whether the level is enabled: 3 passes
  // 0x13, 4 does not.
  EXPECT_TRUE(LOGIT(3, nullptr));
  EXPECT_FALSE(LOGIT(4, nullptr));
  LogitSwitch("/LOGITCLOSE");
  std::string content = log.Content();
  // Each "/D" switch writes the resulting level as eight hex digits.
  EXPECT_NE(content.find("LogitLevel 00000003\r\n"), std::string::npos);
  EXPECT_NE(content.find("LogitLevel 00000013\r\n"), std::string::npos);
  EXPECT_NE(content.find("shown level 2"), std::string::npos);
  EXPECT_NE(content.find("shown category"), std::string::npos);
  EXPECT_EQ(content.find("hidden"), std::string::npos);
}

TEST(Logit, KeepAppendsAfterAnEmptyLine) {
  std::string first;
  {
    TESTSUPPORT::TRACECAPTURE log;
    LOGIT("first run\n");
    LogitSwitch("/LOGITCLOSE");
    // "/LOGITKEEP:" reopens the same file for appending. The second run starts after an empty
    // line, hence "\r\n\r\n[" after the first run's text.
    ASSERT_TRUE(LogitSwitch(("/LOGITKEEP:" + log.Path()).c_str()));
    LOGIT("second run\n");
    LogitSwitch("/LOGITCLOSE");
    first = log.Content();
  }
  size_t one = first.find("first run\r\n"), two = first.find("second run\r\n");
  ASSERT_NE(one, std::string::npos);
  ASSERT_NE(two, std::string::npos);
  EXPECT_NE(first.find("\r\n\r\n[", one), std::string::npos);
}

// 10000 characters are cut to a run of between 8100 and 8192, and the cut logs exactly one
// assertion with the text "howmany < sizeof(logitbuf)".
TEST(Logit, OverlongTextIsCutAtTheLineBuffer) {
  TESTSUPPORT::TRACECAPTURE log;
  std::string big(10000, 'q');
  LOGIT("%s\n", big.c_str());
  LogitSwitch("/LOGITCLOSE");
  std::string content = log.Content();
  size_t start = content.find("qqq");
  ASSERT_NE(start, std::string::npos);
  size_t end = content.find_first_not_of('q', start);
  EXPECT_LT(end - start, 8192u);
  EXPECT_GT(end - start, 8100u);
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("howmany < sizeof(logitbuf)"), 1);
}

struct SWITCHCASE {
  const char *Argument;
  BOOL IsSwitch;
};

class LogitSwitches : public ::testing::TestWithParam<SWITCHCASE> {};

// LogitSwitch returns TRUE only for a recognised switch. "/LOGITX", "/LOG", "LOGIT" without a
// prefix, "/REMOVE", the empty string and null all return FALSE.
TEST_P(LogitSwitches, RecognisesOnlyTheTable) {
  TESTSUPPORT::INFOLDER here;
  EXPECT_EQ(LogitSwitch(GetParam().Argument), GetParam().IsSwitch);
  LogitSwitch("/LOGITCLOSE");
}

INSTANTIATE_TEST_SUITE_P(Cases, LogitSwitches,
                         ::testing::Values(SWITCHCASE{"/LOGITCLOSE", TRUE}, SWITCHCASE{"/D:0", TRUE},
                                           SWITCHCASE{"/LOGITX", FALSE}, SWITCHCASE{"/LOG", FALSE},
                                           SWITCHCASE{"LOGIT", FALSE}, SWITCHCASE{"/REMOVE", FALSE},
                                           SWITCHCASE{"", FALSE}, SWITCHCASE{nullptr, FALSE}));

// ---------------------------------------------------------------- added with the framework services

// Tests below run after the level tests above and never assume LogitLevel 0: levels only grow.

namespace {

// The text is split after each "\r\n", which stays in its line. Text after the last "\r\n" fails
// the check: for "a\r\nb", start ends at 3, not at the size 4.
std::vector<std::string> Lines(const std::string &content) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = content.find("\r\n"); end != std::string::npos; end = content.find("\r\n", start)) {
    lines.push_back(content.substr(start, end + 2 - start));
    start = end + 2;
  }
  EXPECT_EQ(start, content.size()) << "every line ends in \\r\\n";
  return lines;
}

// Builds ":", the low 20 bits of the thread id as at least four lower-case hex digits, and "] ".
// Thread id 0x12345678 gives ":45678] " and 0x1A gives ":001a] ". At most nine bytes with the NUL
// fit the 16-byte buffer.
std::string ThreadTag(DWORD tid) {
  char tag[16];
  snprintf(tag, sizeof(tag), ":%04lx] ", static_cast<unsigned long>(tid & 0xFFFFF));
  return tag;
}

// Each line is written in two calls, the name and then "line NNN\n", 200 times per thread.
DWORD WINAPI WriteLines(void *name) {
  for (int i = 0; i < 200; i++) {
    LOGIT("%s ", static_cast<const char *>(name));
    LOGIT("line %03d\n", i);
  }
  return 0;
}

} // namespace

// Every line: "[" seconds "%07.3lf" ":" the thread id's low 20 bits in at least four hex digits "] ",
// the text, "\r\n". Two threads write lines in two parts each; each line carries its own thread's
// prefix. (Pieces of lines of two threads may follow each other: the lock serialises calls, not lines.)
TEST(Logit, LineFormatByteForByteWithTwoThreads) {
  TESTSUPPORT::TRACECAPTURE log;
  LOGIT("main %s\n", "first");
  DWORD ids[2];
  HANDLE threads[2] = {CreateThread(nullptr, 0, WriteLines, const_cast<char *>("one"), 0, &ids[0]),
                       CreateThread(nullptr, 0, WriteLines, const_cast<char *>("two"), 0, &ids[1])};
  WaitForMultipleObjects(2, threads, TRUE, INFINITE);
  CloseHandle(threads[0]);
  CloseHandle(threads[1]);
  LogitSwitch("/LOGITCLOSE");
  std::regex prefix(R"(^\[\d{3}\.\d{3}:[0-9a-f]{4,5}\] )");
  std::regex seconds(R"(^\[(\d{3}\.\d{3}))");
  int counts[2] = {0, 0};
  double last = -1;
  // The seconds field must never decrease from one line to the next. Every line is also tested
  // against both threads' tags.
  for (const std::string &line : Lines(log.Content())) {
    ASSERT_TRUE(std::regex_search(line, prefix)) << line;
    std::smatch match;
    std::regex_search(line, match, seconds);
    double at = std::stod(match[1]);
    EXPECT_GE(at, last) << "the clock runs forward from the first line";
    last = at;
    for (int t = 0; t < 2; t++)
      if (line.find(ThreadTag(ids[t])) != std::string::npos)
        counts[t]++;
  }
  // "[ddd.ddd" is 8 characters, so the opening line must be the log's first text and carry this
  // thread's tag.
  EXPECT_EQ(log.Content().find(ThreadTag(GetCurrentThreadId()) + "Logging starts at "), 8u);
  EXPECT_GE(counts[0], 1);
  EXPECT_GE(counts[1], 1);
  EXPECT_NE(log.Content().find(ThreadTag(GetCurrentThreadId()) + "main first\r\n"), std::string::npos);
}

TEST(Logit, OpeningLinesGiveDateTimeAndTheProgram) {
  TESTSUPPORT::TRACECAPTURE log;
  LogitSwitch("/LOGITCLOSE");
  std::string content = log.Content();
  std::regex starts(R"(^\[\d{3}\.\d{3}:[0-9a-f]{4,5}\] Logging starts at \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\r\n)");
  EXPECT_TRUE(std::regex_search(content, starts)) << content;
  std::string exe = OSYS::GetProgramPath().Ptr();
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExA(exe.c_str(), GetFileExInfoStandard, &data));
  std::string running = "] Running as " + exe + " (" + std::to_string(data.nFileSizeLow) + " bytes, ";
  size_t at = content.find(running);
  ASSERT_NE(at, std::string::npos) << content;
  // 23 characters are the date (10), two blanks, the time (8), ")" and "\r\n".
  EXPECT_TRUE(std::regex_match(content.substr(at + running.size(), 23),
                               std::regex(R"(\d{4}-\d{2}-\d{2}  \d{2}:\d{2}:\d{2}\)\r\n)")))
      << content.substr(at + running.size());
}

// 9000 characters overflow the buffer. No line may exceed 8192 bytes, the cut line ends straight
// after its last q, and "next" starts a line with its own prefix.
TEST(Logit, TheCutLineStillEndsAndTheNextHasItsPrefix) {
  TESTSUPPORT::TRACECAPTURE log;
  std::string big(9000, 'q');
  LOGIT("%s\n", big.c_str());
  LOGIT("%s", "next\n");
  LogitSwitch("/LOGITCLOSE");
  for (const std::string &line : Lines(log.Content()))
    EXPECT_LE(line.size(), 8192u) << "prefix, text and line end share the 8192-byte buffer";
  std::string content = log.Content();
  size_t q = content.find("qqq");
  ASSERT_NE(q, std::string::npos);
  size_t end = content.find("\r\n", q);
  EXPECT_EQ(content.find_first_not_of('q', q), end);
  EXPECT_TRUE(
      std::regex_search(content.substr(end + 2), std::regex(R"((^|\r\n)\[\d{3}\.\d{3}:[0-9a-f]{4,5}\] next\r\n)")))
      << content.substr(end + 2);
}

// Level is the level given to LOGIT, LogitLevel the configured level, and Written the expected
// answer.
struct LEVELCASE {
  unsigned Level;
  unsigned LogitLevel;
  BOOL Written;
};

class LogitLevels : public ::testing::TestWithParam<LEVELCASE> {};

// As tabulated: the low four bits of Level must not exceed those of LogitLevel. If Level has bits
// above them, at least one must also be set in LogitLevel. Example: 0x32 against 0x23 gives 2 <= 3
// and 0x30 & 0x20 != 0, so it is written. 0x22 against 0x13 shares no category bit and is not
// written.
TEST_P(LogitLevels, FilterByVerbosityThenCategory) {
  EXPECT_EQ(LogLevelEnabled(GetParam().Level, GetParam().LogitLevel), GetParam().Written)
      << std::hex << GetParam().Level << " against " << GetParam().LogitLevel;
}

INSTANTIATE_TEST_SUITE_P(Table, LogitLevels,
                         ::testing::Values(LEVELCASE{0, 0, TRUE}, LEVELCASE{1, 0, FALSE}, LEVELCASE{2, 3, TRUE},
                                           LEVELCASE{3, 3, TRUE}, LEVELCASE{4, 3, FALSE}, LEVELCASE{15, 15, TRUE},
                                           LEVELCASE{12, 11, FALSE}, LEVELCASE{0x10, 0, FALSE},
                                           LEVELCASE{0x10, 0x10, TRUE}, LEVELCASE{0x12, 0x13, TRUE},
                                           LEVELCASE{0x14, 0x13, FALSE}, LEVELCASE{0x22, 0x13, FALSE},
                                           LEVELCASE{0x32, 0x23, TRUE}, LEVELCASE{0x100, 0xE0F, FALSE},
                                           LEVELCASE{0x102, 0x102, TRUE}, LEVELCASE{2, 0x10, FALSE},
                                           LEVELCASE{2, 0x12, TRUE}));

// Both spellings of the unique switch name a file LOGIT_<digits>_<one to three digits>_<process id
// in hex>.log in the current folder. Two openings a few milliseconds apart still get different
// names.
TEST(Logit, UniqueNamesDifferWithinOneSecond) {
  TESTSUPPORT::INFOLDER here;
  ASSERT_TRUE(LogitSwitch("/LOGIT:UNIQUE"));
  std::string first = LogName();
  Sleep(3);
  ASSERT_TRUE(LogitSwitch("-logit:unique"));
  std::string second = LogName();
  LogitSwitch("/LOGITCLOSE");
  std::regex name(R"(LOGIT_\d+_\d{1,3}_[0-9A-F]+\.log)");
  EXPECT_TRUE(std::regex_match(first, name)) << first;
  EXPECT_TRUE(std::regex_match(second, name)) << second;
  char pid[16];
  snprintf(pid, sizeof(pid), "_%lX.log", GetCurrentProcessId());
  EXPECT_NE(first.find(pid), std::string::npos);
  EXPECT_NE(first, second);
  EXPECT_TRUE(TESTSUPPORT::FileExists(here.Folder().File(first))) << "in the current folder";
  EXPECT_TRUE(TESTSUPPORT::FileExists(here.Folder().File(second)));
}

TEST(Logit, DefaultNameLivesInTheDocumentsFolder) {
  TESTSUPPORT::INFOLDER here;
  // The expected file is deleted first so that its existence afterwards proves this switch created
  // it.
  std::string expected = std::string(OSYS::GetSystemPath(18).Ptr()) + "OrLix_APP_TEST_logit.log";
  DeleteFileA(expected.c_str());
  ASSERT_TRUE(LogitSwitch("/LOGIT:"));
  EXPECT_EQ(std::string(LogName()), expected);
  LogitSwitch("/LOGITCLOSE");
  EXPECT_TRUE(TESTSUPPORT::FileExists(expected));
  DeleteFileA(expected.c_str());
  // "/LOG:n" opens the default log when file logging is off, then reports the level.
  ASSERT_TRUE(LogitSwitch("/LOG:3"));
  EXPECT_TRUE(LogFileLogging());
  LogitSwitch("/LOGITCLOSE");
  std::string content = TESTSUPPORT::ReadFile(expected);
  // Only the last hex digit is pinned, because levels set by earlier tests remain.
  EXPECT_TRUE(std::regex_search(content, std::regex(R"(\] LogitLevel 000000[0-9a-f][3f]\r\n)"))) << content;
  DeleteFileA(expected.c_str());
  // A relative name lands in the documents folder too; an absolute one stays as it is.
  std::string relative = std::string(OSYS::GetSystemPath(18).Ptr()) + "orlix_relative_test.log";
  ASSERT_TRUE(LogitSwitch("/LOGIT:orlix_relative_test.log"));
  EXPECT_EQ(std::string(LogName()), relative);
  LogitSwitch("/LOGITCLOSE");
  EXPECT_TRUE(DeleteFileA(relative.c_str()));
}

// Standard error is redirected to a file. "/LOGIT:stderr" reports the name STDERR, and the write
// after closing proves the close left the handle usable.
TEST(Logit, StderrWritesToTheStandardErrorHandle) {
  TESTSUPPORT::INFOLDER here;
  std::string path = here.Folder().File("stderr.txt");
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
  HANDLE saved = GetStdHandle(STD_ERROR_HANDLE);
  SetStdHandle(STD_ERROR_HANDLE, file);
  ASSERT_TRUE(LogitSwitch("/LOGIT:stderr"));
  EXPECT_STREQ(LogName(), "STDERR");
  LOGIT("to stderr\n");
  LogitSwitch("/LOGITCLOSE");
  SetStdHandle(STD_ERROR_HANDLE, saved);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "x", 1, &written, nullptr)) << "the close left the standard error handle open";
  CloseHandle(file);
  std::string content = TESTSUPPORT::ReadFile(path);
  EXPECT_NE(content.find("] Logging starts at "), std::string::npos) << content;
  EXPECT_NE(content.find("] to stderr\r\n"), std::string::npos) << content;
}

// One case per placeholder style; Folder is the GetSystemPath id the expanded placeholder must
// resolve to.
struct SHELLNAMECASE {
  const char *Name;
  const char *Given;  // the name after "/LOGIT:", NAME standing for a unique file name
  int Folder;         // GetSystemPath id of the folder the log lands in
};

class LogitShellNames : public ::testing::TestWithParam<SHELLNAMECASE> {};

// The process id in the name keeps parallel runs apart. "NAME" in Given is replaced, and both "\\"
// and "/" separators are accepted after the placeholder.
TEST_P(LogitShellNames, ArePlacedByTheFileNameJoin) {
  TESTSUPPORT::INFOLDER here;
  std::string name = "orlix_" + std::string(GetParam().Name) + std::to_string(GetCurrentProcessId()) + ".log";
  std::string given = GetParam().Given;
  given.replace(given.find("NAME"), 4, name);
  std::string expected = std::string(OSYS::GetSystemPath(GetParam().Folder).Ptr()) + name;
  ASSERT_TRUE(LogitSwitch(("/LOGIT:" + given).c_str()));
  EXPECT_TRUE(LOGIT("placed\n"));
  LogitSwitch("/LOGITCLOSE");
  EXPECT_NE(TESTSUPPORT::ReadFile(expected).find("] placed\r\n"), std::string::npos) << expected;
  DeleteFileA(expected.c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, LogitShellNames,
                         ::testing::Values(SHELLNAMECASE{"percent", "%APPDATA%\\NAME", 5},
                                           SHELLNAMECASE{"dollar", "$(APPDATA)/NAME", 5},
                                           SHELLNAMECASE{"tilde", "~\\NAME", 6}),
                         TESTSUPPORT::CASENAME());

// "<tmp>" makes LogName a path starting with the TEMP variable's folder.
TEST(Logit, TemporaryNameOpensALogInTheTemporaryFolder) {
  TESTSUPPORT::INFOLDER here;
  ASSERT_TRUE(LogitSwitch("/LOGIT:<tmp>"));
  std::string path = LogName();
  EXPECT_TRUE(LOGIT("temporary\n"));
  LogitSwitch("/LOGITCLOSE");
  char temp[MAX_PATH] = "";
  GetEnvironmentVariableA("TEMP", temp, sizeof(temp));
  EXPECT_EQ(path.find(temp), 0u) << path;
  EXPECT_NE(TESTSUPPORT::ReadFile(path).find("] temporary\r\n"), std::string::npos) << path;
  DeleteFileA(path.c_str());
}

// The target lies in a folder that does not exist. The switch still returns TRUE, logging goes on
// to the current log, and "cannot open the log" with the path is written to standard error.
TEST(Logit, ALogThatCannotBeOpenedKeepsTheCurrentOneAndSaysSo) {
  TESTSUPPORT::TRACECAPTURE log;
  std::string errors = log.Folder().File("stderr.txt");
  HANDLE file = CreateFileA(errors.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
  HANDLE saved = GetStdHandle(STD_ERROR_HANDLE);
  SetStdHandle(STD_ERROR_HANDLE, file);
  std::string missing = log.Folder().File("missing\\x.log");
  EXPECT_TRUE(LogitSwitch(("/LOGIT:" + missing).c_str()));
  SetStdHandle(STD_ERROR_HANDLE, saved);
  CloseHandle(file);
  EXPECT_TRUE(LOGIT("still logging\n"));
  LogitSwitch("/LOGITCLOSE");
  EXPECT_NE(log.Content().find("] still logging\r\n"), std::string::npos) << log.Content();
  EXPECT_NE(TESTSUPPORT::ReadFile(errors).find("cannot open the log " + missing), std::string::npos)
      << TESTSUPPORT::ReadFile(errors);
}

// "Console" is accepted in any case and reported as CONSOLE. Closing turns file logging off.
TEST(Logit, ConsoleOpensTheConsoleOutput) {
  ASSERT_TRUE(LogitSwitch("/LOGIT:Console"));
  EXPECT_STREQ(LogName(), "CONSOLE");
  EXPECT_TRUE(LogFileLogging());
  EXPECT_TRUE(LOGIT("to the console\n"));
  EXPECT_TRUE(LogitSwitch("/LOGITCLOSE"));
  EXPECT_FALSE(LogFileLogging());
}

// The "/LOGITHARD:" capture raises the crash dump level to at least 2. "/CRASHDUMP" and
// "/CRASHDUMP:1" leave it there, while ":7" sets 7.
TEST(Logit, HardAndCrashdumpSetTheCrashDumpLevel) {
  {
    TESTSUPPORT::TRACECAPTURE log(0, "/LOGITHARD:");
    EXPECT_TRUE(LOGIT("written through\n"));
  }
  EXPECT_GE(GetCrashDumpLevel(), 2);
  EXPECT_TRUE(LogitSwitch("/CRASHDUMP"));
  EXPECT_TRUE(LogitSwitch("/CRASHDUMP:1"));
  EXPECT_GE(GetCrashDumpLevel(), 2) << "the level never decreases";
  EXPECT_TRUE(LogitSwitch("-crashdump:7"));
  EXPECT_EQ(GetCrashDumpLevel(), 7);
}

// Each "/NOASSERT" flips quiet assertions, so giving it twice restores the starting state.
TEST(Logit, NoassertToggles) {
  BOOL before = LogQuietAssertions();
  EXPECT_TRUE(LogitSwitch("/NOASSERT"));
  EXPECT_NE(LogQuietAssertions(), before);
  EXPECT_TRUE(LogitSwitch("-noassert"));
  EXPECT_EQ(LogQuietAssertions(), before) << "given twice, it changes nothing";
}

// Debug output cannot be turned off again, so it is tried in a child process.
TEST(LogitDeathTest, DebugOutputAloneWritesNoFile) {
  TESTSUPPORT::INFOLDER here;
  // The log is closed first so that file logging is off. "/LOGDBG" must then activate logging
  // without a file, and "/LOGDEBUG" must be accepted as well.
  EXPECT_EXIT(
      {
        LogitSwitch("/LOGITCLOSE");
        BOOL ok = LogitSwitch("/LOGDBG") && LogitActive() && !LogFileLogging() && LOGIT("to the debugger\n") &&
                  LogitSwitch("/LOGDEBUG");
        ExitProcess(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

struct SWITCHCASE2 {
  const char *Argument;
  BOOL IsSwitch;
};

class LogitMoreSwitches : public ::testing::TestWithParam<SWITCHCASE2> {};

TEST_P(LogitMoreSwitches, RecognisesOnlyTheTable) {
  TESTSUPPORT::INFOLDER here;
  EXPECT_EQ(LogitSwitch(GetParam().Argument), GetParam().IsSwitch) << GetParam().Argument;
  LogitSwitch("/LOGITCLOSE");
}

// Prefixes "-" and "/" match in any case. Switches without a value reject ":x", "/D" needs a
// value, and "\\" or "--" are no prefixes.
INSTANTIATE_TEST_SUITE_P(Cases, LogitMoreSwitches,
                         ::testing::Values(SWITCHCASE2{"-LogItClose", TRUE}, SWITCHCASE2{"/LOGITCLOSE:x", FALSE},
                                           SWITCHCASE2{"/CRASHDUMP", TRUE}, SWITCHCASE2{"/crashdump:0", TRUE},
                                           SWITCHCASE2{"/CRASHDUMPX", FALSE}, SWITCHCASE2{"/D", FALSE},
                                           SWITCHCASE2{"/D:1", TRUE}, SWITCHCASE2{"/LOGDEBUG:x", FALSE},
                                           SWITCHCASE2{"/NOASSERT:x", FALSE}, SWITCHCASE2{"/LOGITKEEPX", FALSE},
                                           SWITCHCASE2{"\\LOGIT", FALSE}, SWITCHCASE2{"--LOGIT", FALSE}));

struct ASSERTIONCASE {
  BOOL German;
  const char *Details;
  const char *QuestionStart;
  const char *QuestionEnd;
};

class AssertionTexts : public ::testing::TestWithParam<ASSERTIONCASE> {};

// The location keeps only the file's base name, cutting at both "\\" and "/". Last error 2 shows
// as "2L (text)" and a null information as "<null>". The question ends exactly with QuestionEnd.
TEST_P(AssertionTexts, BothLanguagesByteForByte) {
  STRING details =
      AssertionDetails(GetParam().German, "p!=NULL", "C:\\src\\dir/main", 75, 2, "File not found.", nullptr);
  EXPECT_STREQ(details.Ptr(), GetParam().Details);
  std::string question = AssertionQuestion(GetParam().German, details).Ptr();
  EXPECT_EQ(question.find(GetParam().QuestionStart), 0u) << question;
  EXPECT_NE(question.find(std::string("\n\n") + GetParam().Details + "\n" + GetParam().QuestionEnd), std::string::npos)
      << question;
  EXPECT_EQ(question.size(), question.find(GetParam().QuestionEnd) + strlen(GetParam().QuestionEnd));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AssertionTexts,
    ::testing::Values(
        ASSERTIONCASE{FALSE,
                      "    Condition: p!=NULL\n    Location : main line 75\n    Last Err.: 2L (File not found.)\n"
                      "    Add. Info: <null>\n",
                      "An unexpected condition has been encountered.\n\nPlease contact us via our web site and provide "
                      "the following information (logged in the assert.log file in the program's installation "
                      "folder):\n\n",
                      "Do you want to try to continue with the program?"},
        ASSERTIONCASE{TRUE,
                      "    Bedingung: p!=NULL\n    Datei: main Zeile 75\n    Code : 2L (File not found.)\n"
                      "    Info : <null>\n",
                      "Es ist eine unerwartete Situation aufgetreten.\n\nBitte melden Sie die Umstaende des Fehlers "
                      "und die folgenden\nInformationen an uns (siehe auch Datei assert.log in dem Ordner, in dem das "
                      "Programm installiert wurde):\n\n",
                      "Wollen Sie jetzt versuchen mit dem Programm fortzufahren?"}));

// A long text as additional information once overflowed the report's own formatting, which raised a
// second report that the user had to answer too.
TEST(Assertion, LongInformationIsCutInsideOneReport) {
  // The 20000 characters shrink to 1024 plus "...". assert.log holds one report and no second one
  // about "rc>=0".
  TESTSUPPORT::TRACECAPTURE log;
  std::string info(20000, 'i');
  AssertionReport(FALSE, "long==0", "long.cpp", 7, info.c_str(), TRUE);
  std::string report = TESTSUPPORT::ReadFile("assert.log");
  EXPECT_EQ(report.find("Condition: rc>=0"), std::string::npos) << "a second report";
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("long==0"), 1);
  EXPECT_NE(report.find("    Add. Info: " + std::string(1024, 'i') + "...\r\n"), std::string::npos);
}

TEST(Assertion, QuietReportGoesToTheTraceAndAssertLog) {
  TESTSUPPORT::TRACECAPTURE log;
  // Error 2 is set before the report so that it can be checked afterwards.
  SetLastError(2);
  // __LINE__ + 1 is the line of the AssertionReport call below it, which the details must name.
  int line = __LINE__ + 1;
  EXPECT_TRUE(AssertionReport(FALSE, "x==1", __FILE__, line, "more", TRUE));
  EXPECT_EQ(GetLastError(), 2u) << "the last error survives the report";
  // A call with TRUE first returns TRUE and leaves "never" out of assert.log.
  EXPECT_TRUE(AssertionReport(TRUE, "never", __FILE__, line, nullptr, FALSE));
  LogitSwitch("/LOGITCLOSE");
  std::string error = OSYS::GetLastErrorString(2).Ptr();
  std::string details = "    Condition: x==1\n    Location : logit_test line " + std::to_string(line) +
                        "\n    Last Err.: 2L (" + error + ")\n    Add. Info: more\n";
  EXPECT_NE(log.Content().find("] *** ASSERTION FAILED: \n" + details + "\r\n"), std::string::npos) << log.Content();
  std::string title = "OrLix " + std::string(GetProgramName().Ptr()) + " (" + GetAppVersion().Ptr() + ")";
  std::string report = TESTSUPPORT::ReadFile("assert.log");
  std::string crlf = std::regex_replace(details, std::regex("\n"), "\r\n");
  // assert.log must be "--- title --- date time ---", a blank line, the details with "\r\n" line
  // ends, and a blank line. The regex_replace calls escape "(", ")" and the other regex characters
  // in the literal parts.
  std::regex expected("--- " + std::regex_replace(title, std::regex(R"([()])"), R"(\$&)") +
                      R"( --- \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} ---\r\n\r\n)" +
                      std::regex_replace(crlf, std::regex(R"([()!.=\\])"), R"(\$&)") + "\r\n\r\n");
  EXPECT_TRUE(std::regex_match(report, expected)) << report;
  EXPECT_EQ(report.find("never"), std::string::npos);
}

// The Yes/No box of a report that is not quiet, in a child process (this program again, running only
// the disabled test below): Yes continues, No ends the process with ORLIXAPP_EXIT_ASSERTION.
namespace {

struct FINDBOX {
  DWORD ProcessId;
  HWND Box;
};

// Returning FALSE stops EnumWindows at the first visible window of the dialog class "#32770" owned
// by the child process.
BOOL CALLBACK FindBox(HWND window, LPARAM parameter) {
  FINDBOX *find = reinterpret_cast<FINDBOX *>(parameter);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char classname[16] = "";
  GetClassNameA(window, classname, sizeof(classname));
  if (pid == find->ProcessId && strcmp(classname, "#32770") == 0 && IsWindowVisible(window)) {
    find->Box = window;
    return FALSE;
  }
  return TRUE;
}

struct BOXRUN {
  std::string Caption;
  std::string Text;
  DWORD ExitCode = 0;
};

// This test program is started again, filtered to the disabled child test, and every 100 ms for up
// to 30 s the child's box is searched for. The caption and the text of control 0xFFFF are read,
// then a click on the given button is posted and the child's exit code collected.
BOXRUN AnswerTheBox(const TESTSUPPORT::TEMPFOLDER &folder, int button) {
  BOXRUN run;
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, sizeof(exe));
  std::string command = std::string("\"") + exe +
                        "\" --gtest_filter=AssertionChild.DISABLED_RaisesAReport --gtest_also_run_disabled_tests";
  TESTSUPPORT::CHILDPROCESS child;
  if (!child.Start(command, folder.Path())) {
    ADD_FAILURE() << "cannot start " << command;
    return run;
  }
  FINDBOX find = {child.Id(), nullptr};
  for (int waited = 0; !find.Box && waited < 30000; waited += 100) {
    Sleep(100);
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&find));
  }
  EXPECT_NE(find.Box, nullptr) << "no report box";
  if (find.Box) {
    char text[4096] = "";
    GetWindowTextA(find.Box, text, sizeof(text));
    run.Caption = text;
    GetDlgItemTextA(find.Box, 0xFFFF, text, sizeof(text));
    run.Text = text;
    PostMessageA(find.Box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(find.Box, button)));
  }
  run.ExitCode = static_cast<DWORD>(child.Wait());
  return run;
}

} // namespace

TEST(AssertionChild, DISABLED_RaisesAReport) {
  // "/NOASSERT" flips quiet reports off again, so this report shows its box.
  LogitSwitch("/NOASSERT"); // the test environment made reports quiet: make them ask again
  ASSERT_FALSE(LogQuietAssertions());
  // On Yes, AssertionReport returns and the process exits with 0. On No, the process ends with
  // ORLIXAPP_EXIT_ASSERTION before ExitProcess is reached.
  BOOL answer = AssertionReport(FALSE, "child==0", "C:\\x\\child.cpp", 12, "asked", FALSE);
  ExitProcess(answer ? 0 : 1);
}

TEST(Assertion, TheBoxAsksAndNoEndsTheProcess) {
  TESTSUPPORT::TEMPFOLDER folder;
  // Both runs share one folder, so assert.log receives the Yes report and then the No report.
  BOXRUN yes = AnswerTheBox(folder, IDYES);
  EXPECT_EQ(yes.ExitCode, 0u) << "Yes continues";
  std::string title = "OrLix " + std::string(GetProgramName().Ptr()) + " (" + GetAppVersion().Ptr() + ") / ";
  EXPECT_EQ(yes.Caption.find(title), 0u) << yes.Caption;
  EXPECT_TRUE(std::regex_search(yes.Caption, std::regex(R"(\d{1,2}:\d{2}:\d{2})"))) << yes.Caption;
  EXPECT_EQ(yes.Text.find("An unexpected condition has been encountered.\n\n"), 0u) << yes.Text;
  EXPECT_NE(yes.Text.find("    Condition: child==0\n    Location : child line 12\n"), std::string::npos) << yes.Text;
  BOXRUN no = AnswerTheBox(folder, IDNO);
  EXPECT_EQ(no.ExitCode, static_cast<DWORD>(ORLIXAPP_EXIT_ASSERTION));
  std::string report = TESTSUPPORT::ReadFile(folder.File("assert.log"));
  size_t first = report.find("Condition: child==0");
  ASSERT_NE(first, std::string::npos) << report;
  EXPECT_NE(report.find("Condition: child==0", first + 1), std::string::npos) << "both runs wrote assert.log";
}

TEST(Assertion, CheckYieldsTheConditionEvaluatedOnce) {
  TESTSUPPORT::INFOLDER here;
  int evaluated = 0;
  // The condition is evaluated exactly once, and its value is returned. The report is logged under
  // the given text, not the expression.
  EXPECT_FALSE(ORLIX_CHECK_TEXT(++evaluated == 0, "evaluated==0", nullptr));
  EXPECT_EQ(evaluated, 1);
  // A passing ORLIX_CHECK returns TRUE and logs nothing.
  EXPECT_TRUE(ORLIX_CHECK(evaluated == 1, nullptr));
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("evaluated==0"), 1);
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("evaluated == 1"), 0);
}

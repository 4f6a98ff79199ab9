// OSYS program starts on real child processes: the stand-in program of tools/standin records its
// command line, working folder, show state and title, and exits with the code it is told.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <map>
#include <sstream>
#include <string>

#include "framework/app/orlix.h"
#include "framework/os/osys_process.h"
#include "tests/support/tracecapture.h"
#include "tests/support/testsupport.h"

namespace {

// The stand-in copied into a fresh folder (so that paths with blanks can be tried), with the
// record file it writes through STANDIN_RECORD.
class STANDIN {
public:
  // Builds Program below the trace folder, making each folder named in relative before copying
  // standin.exe to the last part. For example, "Program Files\\x\\y.exe" makes "<folder>\\Program
  // Files", then "<folder>\\Program Files\\x", and copies to "...\\x\\y.exe".
  explicit STANDIN(const std::string &relative = "standin.exe") {
    std::string source = TESTSUPPORT::Env("ORLIX_TOOLS_DIR") + "\\standin.exe";
    Program = Trace.Folder().Path();
    size_t start = 0;
    for (size_t slash = relative.find('\\'); slash != std::string::npos; slash = relative.find('\\', start)) {
      Program += "\\" + relative.substr(start, slash - start);
      // A failure here is not checked. It shows up as the CopyFileA expectation failing.
      CreateDirectoryA(Program.c_str(), nullptr);
      start = slash + 1;
    }
    Program += "\\" + relative.substr(start);
    EXPECT_TRUE(CopyFileA(source.c_str(), Program.c_str(), FALSE)) << source;
    Record = Trace.Folder().File("record.txt");
    // The started program inherits this variable and writes its record to Record.
    SetEnvironmentVariableA("STANDIN_RECORD", Record.c_str());
  }
  // Passing nullptr deletes the variable, so a later program does not write to this test's record
  // file.
  ~STANDIN() { SetEnvironmentVariableA("STANDIN_RECORD", nullptr); }

  // The record's values; empty when the program did not run.
  std::map<std::string, std::string> Read() const {
    std::map<std::string, std::string> values;
    // The whole file is parsed on every call, so each Read reflects the file as it is now.
    std::istringstream in(TESTSUPPORT::ReadFile(Record));
    std::string line;
    while (std::getline(in, line)) {
      // Lines without '=' are skipped. A key is the text before the first '=' and its value
      // everything after it, so values may hold '='. A later line with the same key overwrites an
      // earlier one.
      size_t equals = line.find('=');
      if (equals != std::string::npos)
        values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
  }
  // Waits up to timeout ms for the record of a program started without waiting.
  bool WaitForRecord(int timeout) const {
    // Polls every 50 ms. Only the sleeps are counted, so a timeout of 20000 gives at most 400
    // checks, whatever time Read itself takes.
    for (int waited = 0; waited < timeout; waited += 50) {
      // The record counts as written once it has a "title" key.
      if (Read().count("title"))
        return true;
      Sleep(50);
    }
    return false;
  }

  TESTSUPPORT::TRACECAPTURE Trace;
  std::string Program;
  std::string Record;
};

// Number of CountingPump calls. The test resets it before the start it measures.
std::atomic<int> PumpCalls;
// Hands its argument back unchanged; only the count matters to the test.
int CountingPump(int count) {
  PumpCalls++;
  return count;
}

} // namespace

TEST(StartProgram, SyncStartStoresTheExitCode) {
  STANDIN standin;
  int exitcode = 0;
  // A sync start waits for the program and stores its exit code.
  EXPECT_TRUE(
      OSYS::StartProgram(standin.Program.c_str(), "--exit 3", nullptr, nullptr, STARTPROGRAM_SYNC, nullptr, &exitcode));
  EXPECT_EQ(exitcode, 3);
  std::string log = standin.Trace.Content();
  // The trace shows the program as passed, unquoted, then the arguments and the sync flag.
  EXPECT_NE(log.find("] OSYS::StartProgram " + standin.Program + " --exit 3 (sync= 1)\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] OSYS::StartProgram rc= 1\r\n"), std::string::npos);
  EXPECT_NE(log.find("] StartProgram done ok= 1\r\n"), std::string::npos);
}

TEST(StartProgram, AMissingProgramLeavesMinusEight) {
  STANDIN standin;
  std::string missing = standin.Trace.Folder().File("nothere.exe");
  int exitcode = 0;
  // A program that does not exist makes the call return false, and exitcode is -8 afterwards as
  // checked below.
  EXPECT_FALSE(OSYS::StartProgram(missing.c_str(), "-a", nullptr, nullptr, STARTPROGRAM_SYNC, nullptr, &exitcode));
  EXPECT_EQ(exitcode, -8);
  std::string log = standin.Trace.Content();
  EXPECT_NE(log.find("] OSYS::StartProgram rc= 0\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] OSYS::StartProgram getlasterrorstring returned "), std::string::npos);
  EXPECT_NE(log.find("] StartProgram done ok= 0\r\n"), std::string::npos);
}

TEST(StartProgram, ExitCodeForm) {
  STANDIN standin;
  // This form returns the program's exit code, and 1 when the program cannot be started.
  EXPECT_EQ(OSYS::StartProgramExitCode(standin.Program.c_str(), "--exit 5", nullptr, nullptr), 5);
  EXPECT_EQ(OSYS::StartProgramExitCode(standin.Trace.Folder().File("nothere.exe").c_str(), nullptr, nullptr, nullptr),
            1);
  std::string log = standin.Trace.Content();
  EXPECT_NE(log.find("] StartProgramExitCode returns 5\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] StartProgramExitCode returns 1\r\n"), std::string::npos);
}

TEST(StartProgram, TheProgramIsAlwaysQuoted) {
  // The relative path has a blank, so the program must be quoted to be started as a whole.
  STANDIN standin("Program Files\\x\\y.exe");
  int exitcode = -1;
  ASSERT_TRUE(
      OSYS::StartProgram(standin.Program.c_str(), "-a", nullptr, nullptr, STARTPROGRAM_SYNC, nullptr, &exitcode));
  EXPECT_EQ(exitcode, 0);
  auto record = standin.Read();
  // The program comes first, in quotes, then one blank and the arguments.
  EXPECT_EQ(record["commandline"], "\"" + standin.Program + "\" -a");
  EXPECT_EQ(record["argv1"], "-a");
  // Empty and null arguments both give only the quoted program, with no trailing blank.
  for (const char *none : {"", static_cast<const char *>(nullptr)}) {
    ASSERT_TRUE(OSYS::StartProgram(standin.Program.c_str(), none, nullptr, nullptr, STARTPROGRAM_SYNC, nullptr,
                                   &exitcode));
    EXPECT_EQ(standin.Read()["commandline"], "\"" + standin.Program + "\"");
  }
  // A program passed already in quotes is used as given, not quoted a second time.
  ASSERT_TRUE(OSYS::StartProgram(("\"" + standin.Program + "\"").c_str(), "-b", nullptr, nullptr, STARTPROGRAM_SYNC,
                                 nullptr, &exitcode));
  EXPECT_EQ(standin.Read()["commandline"], "\"" + standin.Program + "\" -b")
      << "an already quoted program stays as it is";
}

// The uninstall's removal-scope page starts the device application manager without arguments from a
// folder with blanks: a program planted at the first blank must not run instead.
TEST(StartProgram, AProgramPlantedAtTheFirstBlankDoesNotRun) {
  // Unquoted, "<folder>\\Program Files\\x\\y.exe" could be read as "<folder>\\Program" with the
  // rest as arguments. A copy is placed at "<folder>\\Program.exe" to catch that.
  STANDIN standin("Program Files\\x\\y.exe");
  std::string planted = standin.Trace.Folder().File("Program.exe");
  ASSERT_TRUE(CopyFileA((TESTSUPPORT::Env("ORLIX_TOOLS_DIR") + "\\standin.exe").c_str(), planted.c_str(), FALSE));
  int exitcode = -1;
  ASSERT_TRUE(
      OSYS::StartProgram(standin.Program.c_str(), nullptr, nullptr, nullptr, STARTPROGRAM_SYNC, nullptr, &exitcode));
  // module names the executable that actually ran, so it must be y.exe and not the planted
  // Program.exe.
  EXPECT_EQ(standin.Read()["module"], standin.Program);
}

TEST(StartProgram, RunsInTheGivenFolderWithTheTitle) {
  STANDIN standin;
  TESTSUPPORT::TEMPFOLDER elsewhere;
  int exitcode = -1;
  // Both the working folder and the title are passed, and the child records both.
  ASSERT_TRUE(OSYS::StartProgram(standin.Program.c_str(), "x", elsewhere.Path().c_str(), "A title", STARTPROGRAM_SYNC,
                                 nullptr, &exitcode));
  auto record = standin.Read();
  EXPECT_EQ(record["folder"], elsewhere.Path());
  EXPECT_EQ(record["title"], "A title");
  ASSERT_TRUE(
      OSYS::StartProgram(standin.Program.c_str(), "x", nullptr, nullptr, STARTPROGRAM_SYNC, nullptr, &exitcode));
  // A null folder leaves the child in the test's current folder, which the test expects to be the
  // trace folder.
  EXPECT_EQ(standin.Read()["folder"], standin.Trace.Folder().Path()) << "the current folder without a directory";
}

// Prefix goes before the program path, Flags are added to STARTPROGRAM_SYNC, and Show is the state
// the child should record (-1 when none is set).
struct SHOWCASE {
  const char *Prefix;
  int Flags;
  int Show;
};

class StartProgramShow : public ::testing::TestWithParam<SHOWCASE> {};

// "#" starts hidden, "*" minimised; of the flags the first of hidden, minimised, maximised wins.
TEST_P(StartProgramShow, PrefixAndFlagsChooseTheShowState) {
  STANDIN standin;
  int exitcode = -1;
  // The prefix is glued straight to the path, for example "#" followed by "C:\\...\\standin.exe".
  std::string program = GetParam().Prefix + standin.Program;
  ASSERT_TRUE(OSYS::StartProgram(program.c_str(), "x", nullptr, nullptr, STARTPROGRAM_SYNC | GetParam().Flags, nullptr,
                                 &exitcode));
  auto record = standin.Read();
  EXPECT_EQ(record["show"], std::to_string(GetParam().Show));
  // Neither '#' nor '*' may reach the child's argv0, so the prefix must be stripped before the
  // start.
  EXPECT_EQ(record["argv0"].find_first_of("#*"), std::string::npos) << record["argv0"];
}

// The last two cases settle conflicts: minimised beats maximised, and hidden beats maximised.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartProgramShow,
    ::testing::Values(SHOWCASE{"", 0, -1}, SHOWCASE{"#", 0, SW_HIDE}, SHOWCASE{"*", 0, SW_SHOWMINIMIZED},
                      SHOWCASE{"", STARTPROGRAM_HIDDEN, SW_HIDE},
                      SHOWCASE{"", STARTPROGRAM_MINIMIZED, SW_SHOWMINIMIZED},
                      SHOWCASE{"", STARTPROGRAM_MAXIMIZED, SW_SHOWMAXIMIZED},
                      SHOWCASE{"", STARTPROGRAM_MINIMIZED | STARTPROGRAM_MAXIMIZED, SW_SHOWMINIMIZED},
                      SHOWCASE{"", STARTPROGRAM_HIDDEN | STARTPROGRAM_MAXIMIZED, SW_HIDE}));

TEST(StartProgram, CommandLineOfMoreThan1023CharactersIsRefused) {
  STANDIN standin;
  // The command line is the quoted program, a blank and the arguments.
  size_t fixed = standin.Program.size() + 3;
  // "--exit 4 " is 9 characters, so the total is fixed + 9 + (1023 - fixed - 9) = 1023. For
  // example, a program of 40 characters gives fixed 43 and 971 'a's, and 43 + 9 + 971 = 1023.
  std::string fits = "--exit 4 " + std::string(1023 - fixed - 9, 'a');
  int exitcode = 0;
  EXPECT_TRUE(OSYS::StartProgram(standin.Program.c_str(), fits.c_str(), nullptr, nullptr, STARTPROGRAM_SYNC, nullptr,
                                 &exitcode));
  EXPECT_EQ(exitcode, 4);
  EXPECT_EQ(standin.Read()["commandline"].size(), 1023u);
  // One more character makes 1024, which is refused. exitcode is then -8, not the 0 set just
  // before.
  std::string over = fits + "a";
  exitcode = 0;
  EXPECT_FALSE(OSYS::StartProgram(standin.Program.c_str(), over.c_str(), nullptr, nullptr, STARTPROGRAM_SYNC, nullptr,
                                  &exitcode));
  EXPECT_EQ(exitcode, -8);
  std::string log = standin.Trace.Content();
  EXPECT_NE(log.find("] OSYS::StartProgram command line too long (1024 characters, at most 1023)\r\n"),
            std::string::npos)
      << log;
  // The working folder has its own length check: 1100 characters is refused against the same 1023
  // limit.
  std::string longfolder(1100, 'd');
  EXPECT_FALSE(OSYS::StartProgram(standin.Program.c_str(), "x", longfolder.c_str(), nullptr, STARTPROGRAM_SYNC, nullptr,
                                  &exitcode));
  EXPECT_NE(standin.Trace.Content().find("] OSYS::StartProgram directory too long (1100 characters, at most 1023)\r\n"),
            std::string::npos);
}

TEST(StartProgram, AnOverlongTitleIsCut) {
  STANDIN standin;
  // A 300-character title reaches the child as its first 255 characters, and the trace notes the
  // cut.
  std::string title(300, 't');
  int exitcode = -1;
  ASSERT_TRUE(
      OSYS::StartProgram(standin.Program.c_str(), "x", nullptr, title.c_str(), STARTPROGRAM_SYNC, nullptr, &exitcode));
  EXPECT_EQ(standin.Read()["title"], std::string(255, 't'));
  EXPECT_NE(standin.Trace.Content().find("] OSYS::StartProgram title cut to 255 characters\r\n"), std::string::npos);
}

TEST(StartProgram, InfoHandsOverTheHandles) {
  STANDIN standin;
  PROCESSINFO info;
  int exitcode = 0;
  // Flags 0 is an asynchronous start. The child is told to sleep first, so it is still running
  // while the handles are checked.
  ASSERT_TRUE(
      OSYS::StartProgram(standin.Program.c_str(), "--exit 7 --sleep 100", nullptr, nullptr, 0, &info, &exitcode));
  EXPECT_EQ(exitcode, -8) << "an asynchronous start reads no exit code";
  ASSERT_TRUE(info.hProcess.IsValid());
  ASSERT_TRUE(info.hThread.IsValid());
  EXPECT_NE(info.ProcessId, 0u);
  EXPECT_NE(info.ThreadId, 0u);
  // info keeps the process handle open. The test waits on it for up to 10 s and then reads the
  // exit code.
  EXPECT_EQ(WaitForSingleObject(info.hProcess.Get(), 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess.Get(), &code));
  EXPECT_EQ(code, 7u);
}

TEST(StartProgram, KeepingTheUserInterfaceAlivePumpsWhileWaiting) {
  STANDIN standin;
  // The pump is set globally, so it is cleared right after this start; other tests must not call
  // CountingPump.
  OSYS::SetMessagePump(CountingPump);
  PumpCalls = 0;
  int exitcode = -1;
  // KEEPUI with SYNC makes the wait call the pump. The threshold of 5 is far below the 300 / 10 =
  // 30 calls the sleep allows, leaving room for timing.
  EXPECT_TRUE(OSYS::StartProgram(standin.Program.c_str(), "--sleep 300 --exit 2", nullptr, nullptr,
                                 STARTPROGRAM_SYNC | STARTPROGRAM_KEEPUI, nullptr, &exitcode));
  OSYS::SetMessagePump(nullptr);
  EXPECT_EQ(exitcode, 2);
  EXPECT_GE(PumpCalls.load(), 5) << "a call every 10 ms while the program runs";
}

TEST(StartProgram, ShortFormStartsWithoutOutputs) {
  STANDIN standin;
  // Short form: program, arguments, title and a flag, with no info or exit code. The child's argv1
  // is "--exit" and argv2 is "9".
  EXPECT_TRUE(OSYS::StartProgram(standin.Program.c_str(), "--exit 9", "title", TRUE));
  EXPECT_EQ(standin.Read()["argv2"], "9");
  // Like the long form, it returns false for a program that does not exist.
  EXPECT_FALSE(OSYS::StartProgram(standin.Trace.Folder().File("nothere.exe").c_str(), nullptr, nullptr, FALSE));
}

TEST(ShellOpen, OpensAProgramInTheCurrentFolder) {
  STANDIN standin;
  // ShellOpen does not wait for the program, so the record is polled for up to 20 s before it is
  // read.
  EXPECT_TRUE(OSYS::ShellOpen(nullptr, standin.Program.c_str()));
  ASSERT_TRUE(standin.WaitForRecord(20000));
  EXPECT_EQ(standin.Read()["folder"], standin.Trace.Folder().Path());
  // Opening a file that does not exist returns false.
  EXPECT_FALSE(OSYS::ShellOpen(nullptr, standin.Trace.Folder().File("nothere.xyz").c_str()));
}

// The crash handler of the real setup.exe: faults raised by the test hook library's own administrative
// tasks, the question, the compressed minidump on the desktop and the crash-report page it opens.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/setuprun.h"
#include "tests/support/minidump.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

using TESTSUPPORT::FileExists;
using TESTSUPPORT::ReadFile;

namespace {

const char REPORTPAGE[] = "https://www.orlix.example/common/crashreport.php?filename=";
const char SHELLFOLDERS[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char HTTPSOPEN[] = "Software\\Classes\\https\\shell\\open\\command";
const DWORD ACCESSVIOLATION = 0xC0000005;
const DWORD STACKOVERFLOW = 0xC00000FD;
const DWORD NONCONTINUABLE = 0xC0000025;

std::string Desktop() {
  char path[MAX_PATH] = "";
  DWORD size = sizeof(path);
  RegGetValueA(HKEY_CURRENT_USER, SHELLFOLDERS, "Desktop", RRF_RT_REG_SZ, nullptr, path, &size);
  return path;
}

std::vector<std::string> DumpsOnDesktop() { return TESTSUPPORT::CrashDumpsIn(Desktop()); }

void RemoveDumps() {
  for (const std::string &name : DumpsOnDesktop())
    DeleteFileA((Desktop() + "\\" + name).c_str());
}

// Keeps the system's dump writer from setup.exe (and only from it) while the object lives.
class NODUMPWRITER {
public:
  NODUMPWRITER() { RegSetKeyValueA(HKEY_CURRENT_USER, OVERRIDES, "dbghelp", REG_SZ, "", 1); }
  ~NODUMPWRITER() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\setup.exe"); }

private:
  static constexpr const char *OVERRIDES = "Software\\Wine\\AppDefaults\\setup.exe\\DllOverrides";
};

// The stand-in program records every address the shell opens; the old open command comes back at the end.
class URLRECORDER {
public:
  URLRECORDER() : Record(Folder.File("opened.txt")) {
    DWORD size = sizeof(Saved);
    HadOld =
        RegGetValueA(HKEY_LOCAL_MACHINE, HTTPSOPEN, nullptr, RRF_RT_REG_SZ, nullptr, Saved, &size) == ERROR_SUCCESS;
    std::string command =
        "\"" + TESTSUPPORT::Env("ORLIX_TOOLS_DIR") + "\\standin.exe\" --record \"" + Record + "\" \"%1\"";
    RegSetKeyValueA(HKEY_LOCAL_MACHINE, HTTPSOPEN, nullptr, REG_SZ, command.c_str(),
                    static_cast<DWORD>(command.size() + 1));
  }
  ~URLRECORDER() {
    if (HadOld)
      RegSetKeyValueA(HKEY_LOCAL_MACHINE, HTTPSOPEN, nullptr, REG_SZ, Saved, static_cast<DWORD>(strlen(Saved) + 1));
  }
  // The address the recorder was started with; empty when nothing was opened (it waits a moment for it).
  std::string Opened() const {
    for (int waited = 0; waited < 5000 && !FileExists(Record); waited += 100)
      Sleep(100);
    std::string content = ReadFile(Record);
    size_t start = content.find("argv3=");
    return start == std::string::npos ? "" : content.substr(start + 6, content.find('\n', start) - start - 6);
  }

private:
  TESTSUPPORT::TEMPFOLDER Folder;
  std::string Record;
  char Saved[1024] = "";
  bool HadOld = false;
};

struct CRASHRUN {
  int ExitCode = -1;
  std::string Question; // empty: none was asked
  std::string FaultThread;
};

// Runs setup with the test hook library and arguments; answers the crash question with answer (0: none
// is expected).
CRASHRUN RunCrash(SETUPRUN &setup, const std::string &arguments, int answer, const char *screenshot = nullptr) {
  CRASHRUN run;
  if (!setup.Start(arguments))
    return run;
  if (answer) {
    HWND box = UIDRIVER::WaitForWindow("Setup", "#32770", setup.ProcessId(), 60000);
    if (box && screenshot)
      UIDRIVER::SaveScreenshot(box, (TESTSUPPORT::Env("ORLIX_SCREENSHOT_DIR") + "\\" + screenshot).c_str());
    run.Question = UIDRIVER::AnswerMessageBox(box, answer);
  }
  // A question that nobody answers shows as a time-out, exit code -1.
  run.ExitCode = setup.Wait(answer ? 120000 : 60000);
  std::string calls = ReadFile(setup.File("hookcalls.log"));
  size_t at = calls.find("fault thread ");
  if (at != std::string::npos)
    run.FaultThread = calls.substr(at + 13, calls.find_first_of("\r\n", at) - at - 13);
  return run;
}

// The test runs as the user "Demo User" in a prefix of that user's own (see tests.cmake).
class CrashDump : public ::testing::Test {
protected:
  void SetUp() override {
    RemoveDumps();
    ASSERT_TRUE(Setup.AddTool("testhook.dll", "SETUPHOOK.dll"));
  }
  void TearDown() override { RemoveDumps(); }

  // The one compressed dump on the desktop is name and holds a minidump of type flags whose exception
  // stream holds code and, when given, the faulting thread.
  void ExpectTheDump(const char *name, unsigned long long flags, DWORD code, const std::string &thread) {
    std::vector<std::string> dumps = DumpsOnDesktop();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0], name);
    TESTSUPPORT::MINIDUMPINFO dump = TESTSUPPORT::ReadMinidump(TESTSUPPORT::Gunzip(Desktop() + "\\" + dumps[0]));
    ASSERT_TRUE(dump.Valid);
    EXPECT_EQ(dump.Flags, flags);
    EXPECT_EQ(dump.ExceptionCode, code);
    if (!thread.empty()) {
      EXPECT_EQ(std::to_string(dump.ThreadId), thread);
    }
  }

  URLRECORDER Recorder;
  SETUPRUN Setup{{"english", "german"}};
};

TEST_F(CrashDump, AccessViolationAnsweredYesGivesACompressedDumpAndTheReportPage) {
  CRASHRUN run = RunCrash(Setup, "/CRASHDUMP /ADMIN:CRASHAV", IDYES, "crashdump_question.png");
  EXPECT_EQ(static_cast<DWORD>(run.ExitCode), ACCESSVIOLATION);
  EXPECT_EQ(run.Question.find("The program SETUP100 has encountered an error and will be terminated."), 0u)
      << run.Question;
  EXPECT_NE(run.Question.find("Filename: OrLix.CrashInfo.SETUP100.Demo_User.ORLIX.dmp"), std::string::npos)
      << run.Question;
  ExpectTheDump("OrLix.CrashInfo.SETUP100.Demo_User.ORLIX.dmp.gz", 0x155, ACCESSVIOLATION, run.FaultThread);
  EXPECT_EQ(Recorder.Opened(), std::string(REPORTPAGE) + "OrLix.CrashInfo.SETUP100.Demo_User.ORLIX.dmp");

  CRASHRUN second = RunCrash(Setup, "/CRASHDUMP /ADMIN:CRASHAV", IDYES);
  EXPECT_NE(second.Question.find("Filename: OrLix.CrashInfo.SETUP100.Demo_User1.ORLIX.dmp"), std::string::npos);
  EXPECT_TRUE(FileExists(Desktop() + "\\OrLix.CrashInfo.SETUP100.Demo_User1.ORLIX.dmp.gz"));
}

TEST_F(CrashDump, StackOverflowWithLoggingIsDumpedWithoutAQuestion) {
  CRASHRUN run = RunCrash(Setup, "/LOGIT:" + Setup.File("trace.log") + " /CRASHDUMP:1 /ADMIN:CRASHSTACK", 0);
  EXPECT_EQ(static_cast<DWORD>(run.ExitCode), STACKOVERFLOW);
  ExpectTheDump("OrLix.CrashInfo.SETUP100.Demo_User.MINI.dmp.gz", 0x150, STACKOVERFLOW, run.FaultThread);
}

TEST_F(CrashDump, GermanQuestionAndAddress) {
  CRASHRUN run = RunCrash(Setup, "/LANG:GER /CRASHDUMP:7 /ADMIN:CRASHAV", IDYES, "crashdump_german.png");
  EXPECT_EQ(run.Question.find("Das Programm SETUP100 hat einen Fehler verursacht und muss beendet werden."), 0u)
      << run.Question;
  EXPECT_EQ(Recorder.Opened(), std::string(REPORTPAGE) + "OrLix.CrashInfo.SETUP100.Demo_User.ORLIX.dmp&html=htm");
}

TEST_F(CrashDump, AnsweredNoWritesNothing) {
  CRASHRUN run = RunCrash(Setup, "/CRASHDUMP /ADMIN:CRASHAV", IDNO);
  EXPECT_FALSE(run.Question.empty());
  EXPECT_EQ(static_cast<DWORD>(run.ExitCode), ACCESSVIOLATION);
  EXPECT_TRUE(DumpsOnDesktop().empty());
  EXPECT_EQ(Recorder.Opened(), "");
}

// Both get the system's default handling: no question, no file, no page.
TEST_F(CrashDump, NoHandlerWithoutTheSwitchOrWithoutAWriter) {
  EXPECT_NE(RunCrash(Setup, "/ADMIN:CRASHAV", 0).ExitCode, -1);
  EXPECT_TRUE(DumpsOnDesktop().empty());
  {
    NODUMPWRITER nowriter;
    EXPECT_NE(RunCrash(Setup, "/CRASHDUMP /ADMIN:CRASHAV", 0).ExitCode, -1);
  }
  EXPECT_TRUE(DumpsOnDesktop().empty());
  EXPECT_TRUE(TESTSUPPORT::CrashDumpsIn(Setup.Path()).empty());
  EXPECT_EQ(Recorder.Opened(), "");
}

TEST_F(CrashDump, WithoutADesktopTheDumpGoesBesideTheProgramAndNoPageOpens) {
  std::string desktop = Desktop();
  static const char NOWHERE[] = "C:\\nowhere\\Desktop";
  RegSetKeyValueA(HKEY_CURRENT_USER, SHELLFOLDERS, "Desktop", REG_SZ, NOWHERE, sizeof(NOWHERE));
  CRASHRUN run = RunCrash(Setup, "/CRASHDUMP /ADMIN:CRASHAV", IDYES);
  RegSetKeyValueA(HKEY_CURRENT_USER, SHELLFOLDERS, "Desktop", REG_SZ, desktop.c_str(),
                  static_cast<DWORD>(desktop.size() + 1));
  EXPECT_NE(run.Question.find("(in folder '" + Setup.Path() + "')"), std::string::npos) << run.Question;
  EXPECT_TRUE(FileExists(Setup.File("OrLix.CrashInfo.SETUP100.Demo_User.ORLIX.dmp.gz")));
  EXPECT_EQ(Recorder.Opened(), "");
}

TEST_F(CrashDump, AssertionAnsweredNoGoesThroughTheHandler) {
  ASSERT_TRUE(Setup.AddTool("testhook_newonly.dll", "SETUPHOOK.dll"));
  ASSERT_TRUE(Setup.Start("/CRASHDUMP"));
  HWND report = UIDRIVER::WaitForWindow(nullptr, "#32770", Setup.ProcessId(), 60000);
  EXPECT_NE(UIDRIVER::AnswerMessageBox(report, IDNO).find("fpSetupHook"), std::string::npos);
  HWND question = UIDRIVER::WaitForWindow("Setup", "#32770", Setup.ProcessId(), 60000);
  EXPECT_EQ(UIDRIVER::AnswerMessageBox(question, IDYES).find("The program SETUP100"), 0u);
  EXPECT_EQ(Setup.Wait(120000), 98);
  ExpectTheDump("OrLix.CrashInfo.SETUP100.Demo_User.ORLIX.dmp.gz", 0x155, NONCONTINUABLE, "");
}

} // namespace

// The administrative commands through the real setup.exe: exit codes, registry values, files and messages.
#include <gtest/gtest.h>

#include <string>

#include "lang/resource_ids.h"
#include "tests/e2e/setuprun.h"
#include "tests/support/casename.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

using TESTSUPPORT::FileExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::WriteFile;

namespace {

// The maker's key below HKEY_LOCAL_MACHINE; ADMINKEY appends the test key to it.
const char ORLIXKEY[] = "Software\\Orlix\\";

// The process id keeps the key apart from that of another test process running at the same time,
// e.g. process 4242 gives "AdminTest4242".
std::string TestKey() { return "AdminTest" + std::to_string(GetCurrentProcessId()); }

// Each search starts after the text just inserted, so a replacement that itself contains "from" is
// not replaced again.
std::string ReplaceAll(std::string text, const std::string &from, const std::string &to) {
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

// A text of the English language module, as the program shows it.
std::string ModuleString(const SETUPRUN &setup, int id) {
  // Loaded as a data file: only its string resources are read and none of its code runs.
  HMODULE module = LoadLibraryExA(setup.File("setupenglish.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  // Starts empty so that a string the module lacks compares as ""; longer texts are cut to 1023
  // characters.
  char text[1024] = "";
  LoadStringA(module, static_cast<UINT>(id), text, sizeof(text));
  FreeLibrary(module);
  return text;
}

// Runs setup with arguments; answers the message box it is expected to show and tells its text. A run
// that shows no box ends by itself (an unexpected box shows as a time-out, exit code -1).
struct OUTCOME {
  int ExitCode;
  std::string Message; // empty: no box
};

OUTCOME RunAdmin(SETUPRUN &setup, const std::string &arguments, bool expectbox, const char *screenshot = nullptr) {
  // -1 stays the exit code when setup did not start or did not end in time.
  OUTCOME outcome = {-1, ""};
  if (!setup.Start(arguments))
    return outcome;
  // "#32770" is the window class of dialog boxes; only a box of the setup process counts, and it
  // has up to 15 seconds to appear.
  HWND box = expectbox ? UIDRIVER::WaitForWindow(nullptr, "#32770", setup.ProcessId(), 15000) : nullptr;
  if (box && screenshot)
    UIDRIVER::SaveScreenshot(box, (TESTSUPPORT::Env("ORLIX_SCREENSHOT_DIR") + "\\" + screenshot).c_str());
  // OK lets setup go on to its end after showing the box.
  outcome.Message = UIDRIVER::AnswerMessageBox(box, IDOK);
  // A shown box has already held setup back, so that run gets 30 seconds to end instead of 10.
  outcome.ExitCode = setup.Wait(expectbox ? 30000 : 10000);
  return outcome;
}

// The test product's key below the maker's key, removed before and after each test.
class ADMINKEY {
public:
  // Removing at construction clears what an earlier run with the same process id left; the
  // destructor removes what this test wrote.
  ADMINKEY() : Path(std::string(ORLIXKEY) + TestKey()) { Remove(); }
  ~ADMINKEY() { Remove(); }
  bool Exists() const {
    HKEY key = nullptr;
    // The key is opened only to see whether it exists and is closed at once.
    bool found = RegOpenKeyExA(HKEY_LOCAL_MACHINE, Path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (found)
      RegCloseKey(key);
    return found;
  }
  // The value's type and bytes; type 0 when it does not exist.
  std::pair<DWORD, std::string> Value(const char *name) const {
    // A value larger than these 1024 bytes fails the call and reads as missing, type 0.
    BYTE data[1024];
    DWORD type = 0, size = sizeof(data);
    if (RegGetValueA(HKEY_LOCAL_MACHINE, Path.c_str(), name, RRF_RT_ANY, &type, data, &size) != ERROR_SUCCESS)
      return {0, ""};
    // Keeps every byte the call reports, zeros included: "hello" stored with its terminating zero
    // gives 6 bytes.
    return {type, std::string(reinterpret_cast<char *>(data), size)};
  }
  // The result is ignored, so removing a key that does not exist is no failure.
  void Remove() const { RegDeleteTreeA(HKEY_LOCAL_MACHINE, Path.c_str()); }

private:
  std::string Path;
};

// One registry command line and what it must leave: exit code, message and value "Name" of the
// test key.
struct REGCASE {
  const char *Name;
  const char *Arguments; // KEY stands for the test key
  int ExitCode;
  int Message; // string id, 0: no message
  DWORD Type;  // 0: no value "Name"
  std::string Bytes;
};

class RegistryCommands : public ::testing::TestWithParam<REGCASE> {};

TEST_P(RegistryCommands, ExitCodeValueAndMessage) {
  SETUPRUN setup;
  ADMINKEY key;
  // "/WRITEREG:KEY|Name|hello" becomes "/WRITEREG:AdminTest4242|Name|hello".
  std::string arguments = ReplaceAll(GetParam().Arguments, "KEY", TestKey());
  // A box is expected exactly when the case names a message; only the confirmation of a written
  // value is photographed.
  OUTCOME outcome = RunAdmin(setup, arguments + " /NOASSERT", GetParam().Message != 0,
                             GetParam().Message == IDS_ADMIN_REGWRITTEN ? "admin-registry-written.png" : nullptr);
  EXPECT_EQ(outcome.ExitCode, GetParam().ExitCode);
  EXPECT_EQ(outcome.Message, GetParam().Message ? ModuleString(setup, GetParam().Message) : std::string());
  std::pair<DWORD, std::string> value = key.Value("Name");
  EXPECT_EQ(value.first, GetParam().Type);
  EXPECT_EQ(value.second, GetParam().Bytes);
  EXPECT_TRUE(key.Exists()); // every registry command creates the key
}

// The cases show that /WRITEREG stores the text with its terminating zero as REG_BINARY and
// ignores fields after the third, that "|1" after the hex digits silences the confirmation, that
// both "/CMD:ARG" and "-CMD ARG" are accepted, and that a /WRITEREG line gives the exit code and
// message of /WRITEREG whatever stands before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryCommands,
    ::testing::Values(
        REGCASE{"writereg", "/WRITEREG:KEY|Name|hello", 1, IDS_ADMIN_REGWRITTEN, REG_BINARY, std::string("hello\0", 6)},
        REGCASE{"writeregempty", "/WRITEREG:KEY|Name|", 1, IDS_ADMIN_REGWRITTEN, REG_BINARY, std::string("\0", 1)},
        REGCASE{"writeregnextargument", "-WRITEREG KEY|Name|a|b", 1, IDS_ADMIN_REGWRITTEN, REG_BINARY,
                std::string("a\0", 2)},
        REGCASE{"writehexquiet", "/WRITEHEXREG:KEY|Name|4142|1", 1, 0, REG_BINARY, "AB"},
        REGCASE{"writehexloud", "-WRITEHEXREG KEY|Name|4142", 1, IDS_ADMIN_REGWRITTEN, REG_BINARY, "AB"},
        REGCASE{"writehexempty", "/WRITEHEXREG:KEY|Name||1", 1, 0, REG_BINARY, ""},
        REGCASE{"deletemissing", "/DELETEREG:KEY|Name", 0, 0, 0, ""},
        REGCASE{"writeregbeforedeletefile", "/DELETEFILE:nothing.txt /WRITEREG:KEY|Name|first", 1, IDS_ADMIN_REGWRITTEN,
                REG_BINARY, std::string("first\0", 6)},
        REGCASE{"writeregbeforewritehex", "/WRITEHEXREG:KEY|Name|41|1 /WRITEREG:KEY|Name|w", 1, IDS_ADMIN_REGWRITTEN,
                REG_BINARY, std::string("w\0", 2)}),
    TESTSUPPORT::CASENAME());

TEST(RegistryCommands, DeleteRegRemovesAnExistingValue) {
  SETUPRUN setup;
  ADMINKEY key;
  // The quiet hex write creates the value first so that the deletion has something to remove; like
  // a missing value, a removed one gives exit code 0.
  ASSERT_EQ(RunAdmin(setup, "/WRITEHEXREG:" + TestKey() + "|Name|00|1", false).ExitCode, 1);
  ASSERT_EQ(key.Value("Name").first, static_cast<DWORD>(REG_BINARY));
  OUTCOME outcome = RunAdmin(setup, "/DELETEREG:" + TestKey() + "|Name", false);
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_EQ(outcome.Message, "");
  EXPECT_EQ(key.Value("Name").first, 0u);
}

TEST(RegistryCommands, FailedWriteShowsTheErrorAndExitsZero) {
  SETUPRUN setup;
  // Registry key names are limited to 255 characters, so the write fails: failure exits 0, where a
  // written value exits 1.
  std::string toolong(300, 'k'); // longer than any key name may be
  OUTCOME outcome = RunAdmin(setup, "/WRITEREG:" + toolong + "|Name|x", true);
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_EQ(outcome.Message, ModuleString(setup, IDS_ADMIN_REGWRITEFAILED));
}

struct BADINPUTCASE {
  const char *Name;
  const char *Arguments; // KEY stands for the test key
  int Message;           // string id, 0: no message
};

class BadRegistryInput : public ::testing::TestWithParam<BADINPUTCASE> {};

// User input gets the command's own failure, never the assertion box, and nothing is written.
TEST_P(BadRegistryInput, FailsWithTheCommandsMessageAndWritesNothing) {
  SETUPRUN setup;
  ADMINKEY key;
  std::string arguments = ReplaceAll(GetParam().Arguments, "KEY", TestKey());
  // Unlike RegistryCommands this run has no /NOASSERT, and the run must leave no assert.log
  // behind.
  OUTCOME outcome = RunAdmin(setup, arguments, GetParam().Message != 0);
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_EQ(outcome.Message, GetParam().Message ? ModuleString(setup, GetParam().Message) : std::string());
  EXPECT_EQ(key.Value("Name").first, 0u);
  EXPECT_FALSE(FileExists(setup.File("assert.log"))) << ReadFile(setup.File("assert.log"));
}

// Key names in angle brackets and hex data with a non-digit or an odd number of digits are
// refused; "|1" silences the failure box too, and /DELETEREG on such a key shows none.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRegistryInput,
    ::testing::Values(BADINPUTCASE{"writeregspecialkey", "/WRITEREG:<self>|Name|x", IDS_ADMIN_REGWRITEFAILED},
                      BADINPUTCASE{"writehexspecialkey", "/WRITEHEXREG:<tmp>|Name|41", IDS_ADMIN_REGWRITEFAILED},
                      BADINPUTCASE{"deleteregspecialkey", "/DELETEREG:<self>|Name", 0},
                      BADINPUTCASE{"writehexnotdigits", "/WRITEHEXREG:KEY|Name|zz41", IDS_ADMIN_REGWRITEFAILED},
                      BADINPUTCASE{"writehexodddigits", "/WRITEHEXREG:KEY|Name|414", IDS_ADMIN_REGWRITEFAILED},
                      BADINPUTCASE{"writehexnotdigitsquiet", "/WRITEHEXREG:KEY|Name|4g|1", 0}),
    TESTSUPPORT::CASENAME());

// One file command line with the two files' state before it, the exit code and the destination's
// content after it.
struct FILECASE {
  const char *Name;
  const char *Command; // SRC and DST stand for the two files
  bool SourceExists, DestinationExists;
  int ExitCode;
  const char *Destination; // the destination's content afterwards, NULL: absent
};

class FileCommands : public ::testing::TestWithParam<FILECASE> {};

TEST_P(FileCommands, CopyAndDelete) {
  SETUPRUN setup;
  TESTSUPPORT::TEMPFOLDER files;
  std::string source = files.File("source.txt"), destination = files.File("dest.txt");
  if (GetParam().SourceExists)
    WriteFile(source, "new content");
  if (GetParam().DestinationExists)
    WriteFile(destination, "old content");
  // Quotes around each command keep a temporary path with blanks one argument.
  std::string command = ReplaceAll(ReplaceAll(GetParam().Command, "SRC", source), "DST", destination);
  OUTCOME outcome = RunAdmin(setup, command, false);
  EXPECT_EQ(outcome.ExitCode, GetParam().ExitCode);
  EXPECT_EQ(outcome.Message, "");
  if (GetParam().Destination) {
    EXPECT_EQ(ReadFile(destination), GetParam().Destination);
  } else {
    EXPECT_FALSE(FileExists(destination));
  }
}

// Without "|1" an existing destination is kept and the copy exits 0; with it the file is
// overwritten. A missing source or file to delete gives exit code 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileCommands,
    ::testing::Values(FILECASE{"copynew", "\"/COPYFILE:SRC|DST\"", true, false, 1, "new content"},
                      FILECASE{"copykeepsexisting", "\"/COPYFILE:SRC|DST\"", true, true, 0, "old content"},
                      FILECASE{"copyoverwrites", "\"/COPYFILE:SRC|DST|1\"", true, true, 1, "new content"},
                      FILECASE{"copymissingsource", "\"/COPYFILE:SRC|DST|1\"", false, false, 0, nullptr},
                      FILECASE{"deleteexisting", "\"/DELETEFILE:SRC\"", true, false, 1, nullptr},
                      FILECASE{"deletemissing", "\"/DELETEFILE:SRC\"", false, false, 0, nullptr},
                      FILECASE{"copybeforedelete", "\"/DELETEFILE:SRC\" \"-COPYFILE\" \"SRC|DST\"", true, false, 1,
                               "new content"}),
    TESTSUPPORT::CASENAME());

// One /ADMIN task with the hook library copied in as SETUPHOOK.dll, the test hook's answer and the
// message expected.
struct ADMINCASE {
  const char *Name;
  const char *Library; // NULL: no hook library
  const char *Answer;  // what the test hook answers, NULL: its default 1
  const char *Task;
  int Message;
};

class AdminTasks : public ::testing::TestWithParam<ADMINCASE> {};

// Only a hook library's own answer may report a printer as added or removed.
TEST_P(AdminTasks, PrinterTasksReportWhatTheHookDid) {
  SETUPRUN setup;
  std::string library = GetParam().Library ? GetParam().Library : "";
  if (!library.empty()) {
    ASSERT_TRUE(setup.AddTool(library.c_str(), "SETUPHOOK.dll"));
  }
  // The helper variant needs its companion library beside it under its own name.
  if (library == "testhook_helper.dll") {
    ASSERT_TRUE(setup.AddTool("testhookhelper.dll", "testhookhelper.dll"));
  }
  if (GetParam().Answer) {
    // hookanswer.txt sets what the test hook returns for the task.
    ASSERT_TRUE(TESTSUPPORT::WriteFile(setup.File("hookanswer.txt"), GetParam().Answer));
  }
  OUTCOME outcome =
      RunAdmin(setup, std::string("/NOASSERT \"/ADMIN:") + GetParam().Task + "\"", GetParam().Message != 0,
               GetParam().Message == IDS_ADMIN_PRINTERADDED ? "admin-printer-added.png" : nullptr);
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_EQ(outcome.Message, GetParam().Message ? ModuleString(setup, GetParam().Message) : std::string());
  std::string calls = ReadFile(setup.File("hookcalls.log"));
  // The hook logs each call as "SetupHook 256 " followed by the task text.
  bool recorded = calls.find(std::string("SetupHook 256 ") + GetParam().Task) != std::string::npos;
  // Any hook library is called except testhook_newonly.dll, the case named as having no SetupHook.
  EXPECT_EQ(recorded, !library.empty() && library != "testhook_newonly.dll") << calls;
}

// A message comes only from a library that answers non-zero to a printer task: no library, answer
// "0" or an unknown task shows nothing, and every case exits 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdminTasks,
    ::testing::Values(ADMINCASE{"nolibraryadd", nullptr, nullptr, "ADDPRINTER|Printer 1", 0},
                      ADMINCASE{"nolibraryremove", nullptr, nullptr, "removeprinter", 0},
                      ADMINCASE{"nolibraryother", nullptr, nullptr, "OTHERTASK", 0},
                      ADMINCASE{"libraryadd", "testhook.dll", nullptr, "ADDPRINTER|Printer 1", IDS_ADMIN_PRINTERADDED},
                      ADMINCASE{"libraryremove", "testhook.dll", nullptr, "REMOVEPRINTER", IDS_ADMIN_PRINTERREMOVED},
                      ADMINCASE{"libraryanswerszero", "testhook.dll", "0", "ADDPRINTER|Printer 1", 0},
                      ADMINCASE{"libraryother", "testhook.dll", nullptr, "OTHERTASK", 0},
                      ADMINCASE{"librarywithhelper", "testhook_helper.dll", nullptr, "ADDPRINTER",
                                IDS_ADMIN_PRINTERADDED},
                      ADMINCASE{"librarywithoutsetuphook", "testhook_newonly.dll", nullptr, "ADDPRINTER", 0}),
    TESTSUPPORT::CASENAME());

// /ADMIN wins although it stands last: the file named by /DELETEFILE is still there.
TEST(AdminTasks, AdminGoesBeforeEveryOtherCommand) {
  SETUPRUN setup;
  TESTSUPPORT::TEMPFOLDER files;
  WriteFile(files.File("keep.txt"), "kept");
  OUTCOME outcome = RunAdmin(setup, "\"/DELETEFILE:" + files.File("keep.txt") + "\" /ADMIN:OTHERTASK", false);
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_TRUE(FileExists(files.File("keep.txt")));
}

} // namespace

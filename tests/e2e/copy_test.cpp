// The copy page driven from outside in a distribution folder: the installed tree against the archives,
// the uninstall record byte for byte, file types opened through the shell, the service stopped and
// started around the copy, the retry question, a missing payload and a page that cannot be left while
// the worker runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lang/resource_ids.h"
#include "tests/e2e/setuprun.h"
#include "tests/support/childprocess.h"
#include "tests/support/testproduct.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"
#include "unzip/crc32.h"

namespace {

using TESTSUPPORT::CfgPath;
using TESTSUPPORT::ConsoleOutput;
using TESTSUPPORT::CopyFixture;
using TESTSUPPORT::Env;
using TESTSUPPORT::ENVVAR;
using TESTSUPPORT::KeyExists;
using TESTSUPPORT::Lines;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::RegistryText;
using TESTSUPPORT::TESTPRODUCT;
using TESTSUPPORT::WriteFile;
using UIDRIVER::Control;
using UIDRIVER::GetText;

const int TIMEOUT = 20000;
const char STOPPED[] = "Setup stopped before all files were copied. Click Back to choose another folder, or Cancel to "
                        "quit Setup.";

std::string Screenshot(const char *name) { return Env("ORLIX_SCREENSHOT_DIR") + "\\" + name; }

// The text of a message box with its layout's line breaks taken out.
std::string Flat(const std::string &text) {
  std::string flat;
  for (char c : text)
    flat += (c == '\r' || c == '\n') ? ' ' : c;
  std::string single;
  for (char c : flat)
    if (!(c == ' ' && !single.empty() && single.back() == ' '))
      single += c;
  return single;
}

// setup.exe installing a test product from a distribution folder. The wizard is walked from the welcome
// page through the folder page to the copy page and on to its end.
class COPYRUN : public TESTPRODUCT {
public:
  COPYRUN() : TESTPRODUCT("OrlixCopyTest") {}
  ~COPYRUN() { Setup.Wait(5000); }
  COPYRUN(const COPYRUN &) = delete;
  COPYRUN &operator=(const COPYRUN &) = delete;

  void Payload(const char *fixture) { TESTSUPPORT::CopyPayload(fixture, Setup.Path()); }
  // The product's setup.cfg with lines added; its keys skip the licence and program-group pages.
  void Config(const std::string &lines) {
    WriteFile(Setup.File("setup.cfg"), "AppName=Demo Notes\r\nAppVersion=2.5\r\nIniKey=" + Key + "\r\nInstallPath=*" +
                                           CfgPath(Target) +
                                           "\r\nStartmenuName=Demo Notes Test\r\nUninstallIcon=notes.exe\r\n"
                                           "InstallLicenseAgree=1\r\nInstallSkipLicense=1\r\nInstallSkipStartMenu=1\r\n"
                                           "NoFinalPopup=1\r\n" +
                                           lines);
  }
  // Starts setup.exe and walks to the copy page. A target folder that exists already is the folder of
  // an earlier, older installation, which is updated in place.
  bool StartCopy() {
    if (GetFileAttributesA(Target.c_str()) != INVALID_FILE_ATTRIBUTES)
      Earlier();
    Wizard = Setup.StartWizard("/NOASSERT", TIMEOUT);
    return Wizard && Next("Installation Folder") && Next("Installing");
  }
  // Clicks Next and tells whether the page that follows has the heading expected.
  bool Next(const std::string &expected) {
    std::string before = Heading();
    if (!UIDRIVER::WaitForEnabled(Wizard, IDC_WIZARD_NEXT, TIMEOUT) || !UIDRIVER::Click(Wizard, IDC_WIZARD_NEXT))
      return false;
    return NextHeading(before) == expected && UIDRIVER::WaitForIdle(Wizard, TIMEOUT);
  }
  std::string NextHeading(const std::string &before) const {
    return UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, before, TIMEOUT);
  }
  std::string Heading() const { return GetText(Control(Wizard, IDC_WIZARD_HEADING)); }
  std::string Status() const { return GetText(Control(Wizard, IDC_COPYPAGE_STATUS)); }
  bool Enabled(int id) const { return IsWindowEnabled(Control(Wizard, id)) != FALSE; }
  // Waits until the worker reported the end of the copy.
  bool WaitDone() const {
    return UIDRIVER::WaitForTextChange(Wizard, IDC_COPYPAGE_STATUS, "Copying files...", 120000) ==
           "All files have been copied. Click Next to continue.";
  }
  HWND Box(int timeoutms = TIMEOUT) const { return UIDRIVER::WaitForProcessMessageBox(Setup.ProcessId(), timeoutms); }
  // Next to the finish page, then Finish; the exit code, -2 when the finish page did not come.
  int Finish() {
    if (!Next("Setup Complete"))
      return -2;
    return Close();
  }
  // Finish on the finish page; the exit code.
  int Close() {
    UIDRIVER::Click(Wizard, IDC_WIZARD_CANCEL);
    int code = Setup.Wait(TIMEOUT);
    EXPECT_TRUE(Setup.Boxes().empty()) << Setup.Boxes()[0];
    return code;
  }
  bool Shot(const char *name) const { return UIDRIVER::SaveScreenshot(Wizard, Screenshot(name).c_str()); }

  SETUPRUN Setup;
  HWND Wizard = nullptr;

private:
  void Earlier() { WriteRecord({{"UninstallPath", Target}, {"DisplayVersion", "2.0"}}); }
};

struct MANIFESTENTRY {
  std::string Name;
  long long Size;
  std::string Time;
  DWORD Attributes;
  unsigned long Crc;
};

std::vector<MANIFESTENTRY> Manifest(const char *fixture) {
  std::vector<MANIFESTENTRY> entries;
  std::istringstream lines(ReadFile(CopyFixture(fixture)));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    MANIFESTENTRY entry;
    std::string size, date, time, attributes, crc;
    std::getline(fields, entry.Name, '\t');
    std::getline(fields, size, '\t');
    std::getline(fields, entry.Time, '\t');
    std::getline(fields, attributes, '\t');
    std::getline(fields, crc, '\t');
    entry.Size = std::stoll(size);
    entry.Attributes = static_cast<DWORD>(std::stoul(attributes));
    entry.Crc = std::stoul(crc, nullptr, 16);
    entries.push_back(entry);
  }
  return entries;
}

std::string Native(std::string name) {
  for (char &c : name)
    if (c == '/')
      c = '\\';
  if (!name.empty() && name.back() == '\\')
    name.pop_back();
  return name;
}

// What is on disk for one manifest entry, in the manifest's terms.
std::string Describe(const std::string &path, bool folder) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
    return "missing";
  if (folder)
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "folder" : "not a folder";
  std::string content = ReadFile(path);
  FILETIME local;
  SYSTEMTIME when;
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &when);
  char text[128];
  snprintf(text, sizeof(text), "%zu %04d-%02d-%02d %02d:%02d:%02d %lu %08lx", content.size(), when.wYear, when.wMonth,
           when.wDay, when.wHour, when.wMinute, when.wSecond,
           data.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
           static_cast<unsigned long>(Crc32Update(0, content.data(), content.size())));
  return text;
}

std::string Expected(const MANIFESTENTRY &entry) {
  if (entry.Name.back() == '/')
    return "folder";
  char text[128];
  // Extracted files are never read-only.
  snprintf(text, sizeof(text), "%lld %s %lu %08lx", entry.Size, entry.Time.c_str(), entry.Attributes & 0x06, entry.Crc);
  return text;
}

// A service program that runs in the target folder until a "/STOP" ends it.
class RUNNINGSERVICE {
public:
  RUNNINGSERVICE(const std::string &folder, const std::string &log) {
    std::string program = folder + "\\service.exe";
    CopyFileA((Env("ORLIX_TOOLS_DIR") + "\\standin.exe").c_str(), program.c_str(), FALSE);
    std::string commandline = "\"" + program + "\" /RUN";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    CreateProcessA(nullptr, &commandline[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &Process);
    for (int i = 0; i < 200 && ReadFile(log).find("/RUN") == std::string::npos; i++)
      Sleep(50);
  }
  ~RUNNINGSERVICE() {
    if (WaitForSingleObject(Process.hProcess, 0) != WAIT_OBJECT_0)
      TerminateProcess(Process.hProcess, 9);
    CloseHandle(Process.hProcess);
    CloseHandle(Process.hThread);
  }
  RUNNINGSERVICE(const RUNNINGSERVICE &) = delete;
  RUNNINGSERVICE &operator=(const RUNNINGSERVICE &) = delete;
  bool Ended() const { return WaitForSingleObject(Process.hProcess, 0) == WAIT_OBJECT_0; }

private:
  PROCESS_INFORMATION Process = {};
};

const char FILETYPES[] = "FileTypes= .dnotea;OrlixCopyTest.Note=Demo Note;notes.exe %1;notes.exe,0;{textedit}\t|"
                         "\t.dnoteb;OrlixCopyTest.Plain=Plain Note;{NULL};bin/tool.dll,1; | .dnotec;;notes.exe;x\r\n";

void DeleteFileTypes() {
  for (const char *key : {".dnotea", ".dnoteb", ".dnotec", "OrlixCopyTest.Note", "OrlixCopyTest.Plain"})
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key);
}

// Everything of one full install: folders, a placeholder, a read-only member, the protected and
// ask-overwrite rules, names that look like shell strings, custom.fil, CopyToDest, three kinds of file
// types, the service stopped and started, the hooks told from the worker, the record.
TEST(Copy, FullInstallMatchesTheArchivesAndWritesTheRecord) {
  COPYRUN run;
  DeleteFileTypes();
  CreateDirectoryA(run.Target.c_str(), nullptr);
  WriteFile(run.Target + "\\config.ini", "[old]\r\nkept=yes\r\n");
  WriteFile(run.Target + "\\settings.ini", "[old]\r\n");
  run.Payload("full");
  run.Setup.AddTool("standin.exe", "notes.exe");
  run.Setup.AddTool("testhook.dll", "SETUPHOOK.dll");
  run.Config(std::string("ProtectedFiles=config.ini\r\nAskOverwrite=settings.ini;Your settings\r\n") +
             "CopyToDest=notes.exe\r\nAddToFirewall=notes.exe\r\n"
             "UninstallEmail=feedback@orlix.example;mail.orlix.example\r\n" +
             FILETYPES);
  std::string log = run.Setup.File("service.log");
  ENVVAR servicelog("STANDIN_LOG", log);
  ENVVAR threads("TESTHOOK_THREADS", "1");
  RUNNINGSERVICE service(run.Target, log);

  ASSERT_TRUE(run.StartCopy());
  HWND question = run.Box();
  ASSERT_TRUE(question) << "the ask-overwrite question";
  EXPECT_NE(Flat(UIDRIVER::MessageBoxText(question)).find("Your settings"), std::string::npos);
  EXPECT_FALSE(run.Enabled(IDC_WIZARD_BACK) || run.Enabled(IDC_WIZARD_NEXT) || run.Enabled(IDC_WIZARD_CANCEL));
  UIDRIVER::AnswerMessageBox(question, IDYES);
  ASSERT_TRUE(run.WaitDone());
  EXPECT_TRUE(run.Shot("copy-english-done.png"));
  EXPECT_EQ(SendMessageA(Control(run.Wizard, IDC_COPYPAGE_PROGRESS), PBM_GETPOS, 0, 0), 100);
  EXPECT_TRUE(run.Enabled(IDC_WIZARD_NEXT) && run.Enabled(IDC_WIZARD_CANCEL));
  EXPECT_EQ(UIDRIVER::FocusedControl(run.Wizard), Control(run.Wizard, IDC_WIZARD_NEXT));
  // Cancel had the focus while the copy ran: it gives up the default look with it.
  EXPECT_EQ(UIDRIVER::DefaultButtons(run.Wizard), std::vector<int>{IDC_WIZARD_NEXT});
  EXPECT_EQ(run.Finish(), 0);

  // The tree, member by member; the protected file kept, the placeholder gone, its folder there.
  for (const char *archive : {"full\\setup.fil.manifest", "full\\custom.fil.manifest"}) {
    for (const MANIFESTENTRY &entry : Manifest(archive)) {
      std::string path = run.Target + "\\" + Native(entry.Name);
      if (entry.Name == "config.ini")
        EXPECT_EQ(ReadFile(path), "[old]\r\nkept=yes\r\n");
      else if (entry.Name == "empty/dummy.tmp")
        EXPECT_EQ(Describe(path, false), "missing");
      else
        EXPECT_EQ(Describe(path, entry.Name.back() == '/'), Expected(entry)) << entry.Name;
    }
  }
  EXPECT_EQ(ReadFile(run.Target + "\\notes.exe"), ReadFile(run.Setup.File("notes.exe")));

  std::string target = run.Target;
  std::vector<std::pair<std::string, std::string>> record = {
      {"DisplayName", "Demo Notes Test"},
      {"DisplayVersion", "2.5"},
      {"DisplayIcon", target + "\\notes.exe"},
      {"Publisher", "OrLix"},
      {"URLInfoAbout", "https://orlix.example/"},
      {"AppName", "Demo Notes"},
      {"Version", "2.5"},
      {"UninstallString", "\"" + target + "\\Setup.exe\" -remove \"" + run.Key + "\""},
      {"UninstallFiles", "readme.txt|bin/|bin/tool.dll|bin/hidden.dat|empty/|config.ini|settings.ini|"
                         "~/thesis.doc|%APPDATA%/x.txt|service.exe|extras/|extras/custom.txt|notes.exe"},
      {"UninstallPath", target},
      {"UninstallRootClasses", ".dnotea|OrlixCopyTest.Note|.dnoteb|OrlixCopyTest.Plain"},
      {"UninstallProtect", "config.ini"},
      {"UninstallFirewall", "notes.exe"},
      {"UninstallEmail", "feedback@orlix.example;mail.orlix.example"},
  };
  // Wine lists values by name, whatever the order of writing.
  std::vector<std::pair<std::string, std::string>> written = run.Record();
  std::sort(written.begin(), written.end());
  std::sort(record.begin(), record.end());
  EXPECT_EQ(written, record);

  // File types: the open command quoted, no open verb for {null}, the incomplete field ignored.
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, ".dnotea"), "OrlixCopyTest.Note");
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, "OrlixCopyTest.Note"), "Demo Note");
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, "OrlixCopyTest.Note\\DefaultIcon"), target + "\\notes.exe,0");
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, "OrlixCopyTest.Note\\Shell\\open\\command"),
            "\"" + target + "\\notes.exe\" \"%1\"");
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, "OrlixCopyTest.Note\\Shell\\edit\\command"), "notepad \"%1\"");
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, "OrlixCopyTest.Plain\\DefaultIcon"), target + "\\bin/tool.dll,1");
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "OrlixCopyTest.Plain\\Shell\\open"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".dnotec"));

  // The service: stopped before the copy replaced its file, started again from the new file.
  EXPECT_TRUE(service.Ended());
  std::vector<std::string> calls = Lines(ReadFile(log));
  ASSERT_EQ(calls.size(), 3u) << ReadFile(log);
  EXPECT_EQ(calls[0].rfind("/RUN | ", 0), 0u);
  EXPECT_EQ(calls[1].rfind("/STOP | " + target + " | ", 0), 0u);
  EXPECT_EQ(calls[2].rfind("/START | " + target + " | ", 0), 0u);

  // Inside the copy step: hooks 7, SetupHook 8 and 8 in order, from one thread that is not the wizard's.
  std::vector<std::string> events, threads_;
  for (const std::string &line : Lines(ReadFile(run.Setup.File("hookcalls.log")))) {
    if (line.rfind("loaded by ", 0) == 0)
      continue;
    size_t at = line.rfind(" thread=");
    events.push_back(line.substr(0, at));
    threads_.push_back(line.substr(at + 8));
  }
  size_t step = std::find(events.begin(), events.end(), "NewSetupHook 5 4") - events.begin();
  ASSERT_LE(step + 5, events.size()) << "no copy step";
  std::vector<std::string> expected = {"NewSetupHook 5 4", "NewSetupHook 7 0", "SetupHook 8 " + target,
                                       "NewSetupHook 8 0", "NewSetupHook 6 4"};
  ASSERT_EQ(std::vector<std::string>(events.begin() + step, events.begin() + step + 5), expected);
  EXPECT_NE(threads_[step + 1], threads_[step]);
  EXPECT_EQ(threads_[step + 2], threads_[step + 1]);
  EXPECT_EQ(threads_[step + 3], threads_[step + 1]);
  EXPECT_EQ(threads_[step + 4], threads_[step]);
  EXPECT_NE(std::find(events.begin(), events.end(), "NewSetupHook 2 1"), events.end()) << "the wizard completed";

  // The system's list of installed programs shows the product.
  EXPECT_NE(ConsoleOutput("uninstaller.exe --list").find("Demo Notes Test"), std::string::npos);
  DeleteFileTypes();
}

// A document of the registered type opened through the shell runs the product's program with the
// document, and not a planted C:\Program.exe, although the program lies below a folder with a blank.
TEST(Copy, RegisteredTypeOpensTheDocumentWithTheProgram) {
  std::string programfiles = Env("ProgramFiles");
  ASSERT_FALSE(programfiles.empty());
  COPYRUN run;
  run.Target = programfiles + "\\OrLix Copy Test " + run.Key;
  DeleteFileTypes();
  run.Payload("lock");
  run.Setup.AddTool("standin.exe", "notes.exe");
  run.Config(std::string("CopyToDest=notes.exe\r\n") + FILETYPES);
  ASSERT_TRUE(run.StartCopy());
  ASSERT_TRUE(run.WaitDone());
  EXPECT_EQ(run.Finish(), 0);

  std::string planted = programfiles.substr(0, programfiles.find(' ')) + ".exe";
  ASSERT_TRUE(CopyFileA((Env("ORLIX_TOOLS_DIR") + "\\standin.exe").c_str(), planted.c_str(), FALSE));
  TESTSUPPORT::TEMPFOLDER documents;
  std::string document = documents.File("my note.dnotea");
  WriteFile(document, "a note\r\n");
  std::string record = documents.File("opened.txt");
  ENVVAR recordfile("STANDIN_RECORD", record);
  SHELLEXECUTEINFOA open = {};
  open.cbSize = sizeof(open);
  open.fMask = SEE_MASK_NOCLOSEPROCESS;
  open.lpVerb = "open";
  open.lpFile = document.c_str();
  open.nShow = SW_SHOWNORMAL;
  BOOL opened = ShellExecuteExA(&open);
  if (open.hProcess) {
    WaitForSingleObject(open.hProcess, TIMEOUT);
    CloseHandle(open.hProcess);
  }
  DeleteFileA(planted.c_str());
  ASSERT_TRUE(opened);
  std::string opening = ReadFile(record);
  EXPECT_NE(opening.find("argv0=" + run.Target + "\\notes.exe\n"), std::string::npos) << opening;
  EXPECT_NE(opening.find("argv1=" + document + "\n"), std::string::npos) << opening;
  EXPECT_NE(opening.find("argc=2\n"), std::string::npos) << opening;
  DeleteFileTypes();
}

// A stop that fails means the service was not running: no start after the copy. "NoCopyComplete" moves
// on by itself.
TEST(Copy, FailedServiceStopGivesNoStartAndNoCopyCompleteMovesOn) {
  COPYRUN run;
  CreateDirectoryA(run.Target.c_str(), nullptr);
  CopyFileA((Env("ORLIX_TOOLS_DIR") + "\\standin.exe").c_str(), (run.Target + "\\service.exe").c_str(), FALSE);
  run.Payload("lock");
  run.Config("NoCopyComplete=1\r\n");
  std::string log = run.Setup.File("service.log");
  ENVVAR servicelog("STANDIN_LOG", log);
  ENVVAR exitcode("STANDIN_EXITCODE", "1");
  ASSERT_TRUE(run.StartCopy());
  EXPECT_EQ(run.NextHeading("Installing"), "Setup Complete");
  EXPECT_EQ(run.Close(), 0);
  std::vector<std::string> calls = Lines(ReadFile(log));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("/STOP | ", 0), 0u);
  EXPECT_EQ(ReadFile(run.Target + "\\b.txt"), "second\r\n");
  EXPECT_EQ(run.Record("UninstallFiles"), "a.txt|b.txt|c.txt");
}

// A file that no copy can replace while the handle is open.
HANDLE LockedFile(const std::string &path) {
  WriteFile(path, "locked\r\n");
  return CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// A member that cannot be written asks; No abandons with nothing recorded and only Back and Cancel to
// go on with; once the lock is gone, Retry completes.
TEST(Copy, LockedMemberAsksAndNoAbandonsWhileRetryCompletes) {
  COPYRUN run;
  CreateDirectoryA(run.Target.c_str(), nullptr);
  std::string locked = run.Target + "\\b.txt";
  HANDLE lock = LockedFile(locked);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  run.Payload("lock");
  run.Config("InstallSkipCopyComplete=1\r\n");
  ASSERT_TRUE(run.StartCopy());
  HWND question = run.Box();
  ASSERT_TRUE(question);
  EXPECT_EQ(GetText(question), "OrLix Setup");
  std::string text = Flat(UIDRIVER::MessageBoxText(question));
  EXPECT_EQ(text.rfind("The file b.txt could not be extracted.", 0), 0u) << text;
  EXPECT_NE(text.find("stop installing Demo Notes."), std::string::npos) << text;
  EXPECT_TRUE(UIDRIVER::SaveScreenshot(question, Screenshot("copy-english-retry.png").c_str()));
  UIDRIVER::AnswerMessageBox(question, IDNO);
  ASSERT_TRUE(UIDRIVER::WaitForEnabled(run.Wizard, IDC_WIZARD_CANCEL, TIMEOUT));
  Sleep(1000);
  EXPECT_EQ(run.Heading(), "Installing") << "an abandoned copy does not move on";
  EXPECT_TRUE(run.Enabled(IDC_WIZARD_BACK));
  EXPECT_FALSE(run.Enabled(IDC_WIZARD_NEXT));
  EXPECT_EQ(run.Record("UninstallFiles"), "<none>");
  EXPECT_EQ(run.Status(), STOPPED) << "an abandoned copy does not go on saying it copies";
  EXPECT_TRUE(run.Shot("copy-english-abandoned.png"));

  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_BACK));
  ASSERT_EQ(run.NextHeading("Installing"), "Installation Folder");
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_NEXT));
  ASSERT_EQ(run.NextHeading("Installation Folder"), "Installing");
  question = run.Box();
  ASSERT_TRUE(question);
  CloseHandle(lock);
  UIDRIVER::AnswerMessageBox(question, IDYES);
  EXPECT_EQ(run.NextHeading("Installing"), "Setup Complete") << "InstallSkipCopyComplete moves on";
  EXPECT_EQ(run.Close(), 0);
  EXPECT_EQ(ReadFile(locked), "second\r\n");
  EXPECT_EQ(run.Record("UninstallFiles"), "a.txt|b.txt|c.txt");
}

// A copy given up half way leaves the product as it was: the service that was stopped for it runs again.
TEST(Copy, AbandonedCopyStartsTheStoppedServiceAgain) {
  COPYRUN run;
  CreateDirectoryA(run.Target.c_str(), nullptr);
  HANDLE lock = LockedFile(run.Target + "\\b.txt");
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  run.Payload("lock");
  run.Config("");
  std::string log = run.Setup.File("service.log");
  ENVVAR servicelog("STANDIN_LOG", log);
  RUNNINGSERVICE service(run.Target, log);
  ASSERT_TRUE(run.StartCopy());
  HWND question = run.Box();
  ASSERT_TRUE(question);
  UIDRIVER::AnswerMessageBox(question, IDNO);
  ASSERT_TRUE(UIDRIVER::WaitForEnabled(run.Wizard, IDC_WIZARD_BACK, TIMEOUT));
  CloseHandle(lock);
  EXPECT_EQ(run.Record("UninstallFiles"), "<none>");
  std::vector<std::string> calls = Lines(ReadFile(log));
  ASSERT_EQ(calls.size(), 3u) << ReadFile(log);
  EXPECT_EQ(calls[1].rfind("/STOP | " + run.Target + " | ", 0), 0u);
  EXPECT_EQ(calls[2].rfind("/START | " + run.Target + " | ", 0), 0u);
  UIDRIVER::Click(run.Wizard, IDC_WIZARD_CANCEL);
  HWND ask = run.Box();
  ASSERT_TRUE(ask);
  UIDRIVER::AnswerMessageBox(ask, IDNO);
  EXPECT_EQ(run.Setup.Wait(TIMEOUT), 0);
}

class MissingPayload : public ::testing::TestWithParam<const char *> {};

// No usable "setup.fil": an error box, nothing recorded, Back to go on with.
TEST_P(MissingPayload, ShowsAnErrorAndRecordsNothing) {
  COPYRUN run;
  std::string payload = GetParam();
  if (payload == "zero bytes")
    WriteFile(run.Setup.File("setup.fil"), "");
  else if (payload == "no members")
    run.Payload("empty");
  run.Config("");
  ASSERT_TRUE(run.StartCopy());
  HWND error = run.Box();
  ASSERT_TRUE(error);
  EXPECT_EQ(Flat(UIDRIVER::MessageBoxText(error)).rfind("Setup cannot read the installation archive setup.fil.", 0),
            0u);
  UIDRIVER::AnswerMessageBox(error, IDOK);
  ASSERT_TRUE(UIDRIVER::WaitForEnabled(run.Wizard, IDC_WIZARD_BACK, TIMEOUT));
  EXPECT_FALSE(run.Enabled(IDC_WIZARD_NEXT));
  EXPECT_EQ(run.Status(), STOPPED);
  EXPECT_TRUE(run.Record().empty());
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, run.RecordKey()));
  UIDRIVER::Click(run.Wizard, IDC_WIZARD_CANCEL);
  HWND ask = run.Box();
  ASSERT_TRUE(ask);
  UIDRIVER::AnswerMessageBox(ask, IDNO);
  EXPECT_EQ(run.Setup.Wait(TIMEOUT), 0);
}

INSTANTIATE_TEST_SUITE_P(Payloads, MissingPayload, ::testing::Values("missing", "zero bytes", "no members"));

// Escape and Alt+F4 while a large member is extracted neither end the page nor hang it.
TEST(Copy, EscapeAndCloseDuringTheCopyAreIgnored) {
  COPYRUN run;
  run.Payload("slow");
  run.Config("");
  ASSERT_TRUE(run.StartCopy());
  ASSERT_EQ(run.Status(), "Copying files...");
  UIDRIVER::PressKey(run.Wizard, VK_ESCAPE);
  UIDRIVER::PressAltF4(run.Wizard);
  EXPECT_TRUE(run.Shot("copy-english-copying.png"));
  EXPECT_FALSE(run.Box(500)) << "no cancel question while copying";
  ASSERT_TRUE(run.WaitDone());
  EXPECT_EQ(run.Heading(), "Installing");
  EXPECT_EQ(ReadFile(run.Target + "\\after.txt"), "after the large member\r\n");
  EXPECT_EQ(run.Finish(), 0);
}

} // namespace

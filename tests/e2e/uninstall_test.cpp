// The uninstaller of the real setup.exe, started as the system's list starts it: the record it reads, the
// guard against a second uninstaller, the confirmation, the move into a private folder below TEMP and the
// start from there, the local uninstall, the hook events and the removal-scope page.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/os/owned.h"
#include "lang/resource_ids.h"
#include "tests/support/childprocess.h"
#include "tests/support/testproduct.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

namespace {

using TESTSUPPORT::ENVVAR;
using TESTSUPPORT::Env;
using TESTSUPPORT::FileExists;
using TESTSUPPORT::FolderExists;
using TESTSUPPORT::KeyExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::UNINSTALLKEYS;
using UIDRIVER::Control;
using UIDRIVER::GetText;

const int TIMEOUT = 15000;
const char CEAPPMGR[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe";
const char PENDING[] = "System\\CurrentControlSet\\Control\\Session Manager";

std::string Screenshot(const char *name) { return Env("ORLIX_SCREENSHOT_DIR") + "\\" + name; }

bool CopyTool(const std::string &from, const std::string &to) {
  return CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE;
}

std::vector<std::string> FolderNames(const std::string &folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return names;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..")
      names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

std::string ProcessImage(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  char path[MAX_PATH] = "";
  DWORD size = sizeof(path);
  if (process) {
    QueryFullProcessImageNameA(process, 0, path, &size);
    CloseHandle(process);
  }
  return path;
}

// The files the system deletes at the next restart, as it stores them.
std::string PendingDeletions() {
  char data[32768] = "";
  DWORD size = sizeof(data) - 2;
  RegGetValueA(HKEY_LOCAL_MACHINE, PENDING, "PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, data, &size);
  std::string text(data, size);
  std::replace(text.begin(), text.end(), '\0', '\n');
  return text;
}

bool Contains(const std::string &text, const std::string &part) {
  std::string a = text, b = part;
  std::transform(a.begin(), a.end(), a.begin(), ::tolower);
  std::transform(b.begin(), b.end(), b.begin(), ::tolower);
  return a.find(b) != std::string::npos;
}

// An installed product as the copy engine leaves it: its folder with the program (under the name given),
// the language modules and the test hook as SETUPHOOK.dll, and its uninstall record; and a TEMP of its own
// for the uninstaller, with a planted program and language module that must never be run or loaded.
class PRODUCT {
public:
  PRODUCT(const std::string &key, const std::string &appname,
          std::vector<std::string> languages = {"english", "german"}, bool hooked = true,
          const std::string &program = "Setup.exe")
      : Key(key), AppName(appname), Program(program), Temp("TEMP", TempFolder.Path()), Tmp("TMP", TempFolder.Path()),
        Threads("TESTHOOK_THREADS", "1"), StandinRecord("STANDIN_RECORD", Record.File("planted-setup.txt")) {
    std::string dist = Env("ORLIX_DIST_DIR"), tools = Env("ORLIX_TOOLS_DIR");
    CopyTool(dist + "\\setup.exe", Folder.File(Program));
    for (const std::string &language : languages)
      CopyTool(dist + "\\setup" + language + ".dll", Folder.File("setup" + language + ".dll"));
    if (hooked)
      CopyTool(tools + "\\testhook.dll", Folder.File("SETUPHOOK.dll"));
    CopyTool(tools + "\\standin.exe", TempFolder.File("setup.exe"));
    CopyTool(tools + "\\planted\\setupenglish.dll", TempFolder.File("setupenglish.dll"));
    WriteRecord(Folder.Path());
  }
  ~PRODUCT() {
    Child.Wait(1000);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, (UNINSTALLKEYS + Key).c_str());
  }
  void WriteRecord(const std::string &folder) {
    TESTSUPPORT::WriteRegistryTexts(HKEY_LOCAL_MACHINE, UNINSTALLKEYS + Key,
                                    {{"UninstallPath", folder}, {"AppName", AppName}});
  }

  bool Start(const std::string &arguments) {
    Log = Folder.File("run.log");
    return Child.Start("\"" + Folder.File(Program) + "\" " + arguments + " /NOASSERT /LOGIT:" + Log, Folder.Path());
  }
  // Starts the uninstaller as the system's list does.
  bool StartRemove(const std::string &more = "") { return Start("-remove \"" + Key + "\"" + more); }
  int Wait(int timeoutms = TIMEOUT) { return Child.Wait(timeoutms); }
  DWORD Id() const { return Child.Id(); }

  // The next message box of the started process: "title|text", answered with button.
  std::string Answer(int button, DWORD processid = 0) {
    HWND box = UIDRIVER::WaitForProcessMessageBox(processid ? processid : Child.Id(), TIMEOUT);
    if (!box)
      return "no box";
    std::string seen = GetText(box) + "|" + UIDRIVER::MessageBoxText(box);
    UIDRIVER::AnswerMessageBox(box, button);
    UIDRIVER::WaitForClose(box, TIMEOUT);
    return seen;
  }
  // The wizard of processid (0: any process) once its page after the feedback page runs: the feedback page
  // comes first and is left with Next.
  HWND WaitForWizard(DWORD processid, const char *caption = " Uninstall") {
    HWND wizard = UIDRIVER::WaitForWindow((AppName + caption).c_str(), "#32770", processid, TIMEOUT);
    if (wizard) {
      std::string feedback = UIDRIVER::WaitForTextChange(wizard, IDC_WIZARD_HEADING, "", TIMEOUT);
      UIDRIVER::WaitForIdle(wizard, TIMEOUT);
      EXPECT_TRUE(Control(wizard, IDC_FEEDBACK_TEXT)) << "the feedback page comes first";
      EXPECT_TRUE(UIDRIVER::Click(wizard, IDC_WIZARD_NEXT));
      UIDRIVER::WaitForTextChange(wizard, IDC_WIZARD_HEADING, feedback, TIMEOUT);
      UIDRIVER::WaitForIdle(wizard, TIMEOUT);
    }
    return wizard;
  }

  // The private folders the uninstaller made below its TEMP (the planted files are no folders).
  std::vector<std::string> PrivateFolders() const {
    std::vector<std::string> folders;
    for (const std::string &name : FolderNames(TempFolder.Path()))
      if (FolderExists(TempFolder.File(name)))
        folders.push_back(TempFolder.File(name));
    return folders;
  }
  bool PlantsUntouched() const {
    return !FileExists(Record.File("planted-setup.txt")) && !FileExists(TempFolder.File("planted.log"));
  }
  std::string Hooks(const std::string &folder) const {
    std::string calls = ReadFile(folder + "\\hookcalls.log");
    calls.erase(std::remove(calls.begin(), calls.end(), '\r'), calls.end());
    return calls;
  }

  std::string Key, AppName, Program;
  TESTSUPPORT::TEMPFOLDER Folder, TempFolder, Record;
  ENVVAR Temp, Tmp, Threads, StandinRecord;
  TESTSUPPORT::CHILDPROCESS Child;
  std::string Log;
};

// The thread a hook line came from ("... thread=N").
std::string ThreadOf(const std::string &hooks, const std::string &line) {
  size_t at = hooks.find(line + " thread=");
  if (at == std::string::npos)
    return "missing " + line;
  size_t start = at + line.size() + 8;
  return hooks.substr(start, hooks.find('\n', start) - start);
}

// Leaves the scope page with Next and lets the wizard end: a removal page that runs is finished too.
// Clicks Finish once the removal page has done its work; the program's exit code.
int FinishRemoval(HWND wizard, DWORD processid) {
  OWNEDHANDLE process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processid));
  DWORD start = GetTickCount();
  while (WaitForSingleObject(process.Get(), 200) == WAIT_TIMEOUT && GetTickCount() - start < 60000u) {
    HWND finish = Control(wizard, IDC_WIZARD_CANCEL);
    if (IsWindow(wizard) && !IsWindowVisible(Control(wizard, IDC_WIZARD_NEXT)) && IsWindowEnabled(finish))
      UIDRIVER::Click(wizard, IDC_WIZARD_CANCEL);
  }
  DWORD code = 259;
  GetExitCodeProcess(process.Get(), &code);
  return static_cast<int>(code);
}

int FinishWizard(HWND wizard, DWORD processid) {
  EXPECT_TRUE(UIDRIVER::Click(wizard, IDC_WIZARD_NEXT));
  return FinishRemoval(wizard, processid);
}

TEST(Uninstall, MissingRecordShowsTheErrorBoxAndCreatesNoKey) {
  // The record of OrLixTestDemoErr lacks its folder, or names an empty one: nothing tells what to remove.
  const struct {
    const char *Arguments;
    bool EmptyFolder;
  } cases[] = {{"-remove OrLixTestNoSuchProduct", false},
               {"-remove OrLixTestDemoErr", false},
               {"-remove OrLixTestDemoErr -final", false},
               {"-remove OrLixTestDemoErr", true}};
  for (const auto &test : cases) {
    PRODUCT product("OrLixTestDemoErr", "Demo Err");
    if (test.EmptyFolder)
      product.WriteRecord("");
    else
      RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, (UNINSTALLKEYS + product.Key).c_str(), "UninstallPath");
    ASSERT_TRUE(product.Start(test.Arguments)) << test.Arguments;
    EXPECT_EQ(product.Answer(IDOK), "OrLix Uninstall|Files missing or this software has already been uninstalled!")
        << test.Arguments;
    EXPECT_EQ(product.Wait(), 0) << test.Arguments;
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, UNINSTALLKEYS + std::string("OrLixTestNoSuchProduct")));
    EXPECT_TRUE(product.PrivateFolders().empty()) << test.Arguments;
  }
}

TEST(Uninstall, NoToTheQuestionEndsWithoutRemoving) {
  PRODUCT product("OrLixTestDemoNo", "Demo No");
  ASSERT_TRUE(product.StartRemove());
  EXPECT_EQ(product.Answer(IDNO), "Demo No Uninstall|Do you really want to remove Demo No and all of its components "
                                  "from your computer?");
  EXPECT_EQ(product.Wait(), 0);
  EXPECT_TRUE(product.PrivateFolders().empty());
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, UNINSTALLKEYS + product.Key));
  EXPECT_EQ(product.Hooks(product.Folder.Path()).find("NewSetupHook"), std::string::npos);
}

// The first process asks, copies itself into a private folder and ends; the copy runs the wizard from there
// under the name it was copied as, loads its own modules only and goes at the next restart.
TEST(Uninstall, RelocatesIntoAPrivateFolderAndRunsFromThere) {
  PRODUCT product("OrLixTestDemoMove", "Demo Move", {"english", "german"}, true, "Uninstall Demo.exe");
  ASSERT_TRUE(product.StartRemove());
  EXPECT_EQ(product.Answer(IDYES), "Demo Move Uninstall|Do you really want to remove Demo Move and all of its "
                                   "components from your computer?");
  EXPECT_EQ(product.Wait(), 0);
  std::vector<std::string> folders = product.PrivateFolders();
  ASSERT_EQ(folders.size(), 1u);
  const std::string &folder = folders[0];
  std::string name = folder.substr(folder.rfind('\\') + 1);
  EXPECT_EQ(name.rfind("OrLixUninstall-", 0), 0u) << name;
  EXPECT_EQ(name.size(), 15u + 32u) << name;

  HWND wizard = product.WaitForWizard(0);
  ASSERT_TRUE(wizard);
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"SETUPHOOK.dll", "Uninstall Demo.exe", "hookcalls.log",
                                                           "setupenglish.dll", "setupgerman.dll"}));
  EXPECT_TRUE(Contains(ProcessImage(wizard), folder + "\\Uninstall Demo.exe")) << ProcessImage(wizard);
  EXPECT_EQ(GetText(Control(wizard, IDC_WIZARD_HEADING)), "Remove the Program");
  DWORD copy = 0;
  GetWindowThreadProcessId(wizard, &copy);
  EXPECT_EQ(FinishWizard(wizard, copy), 0);

  EXPECT_TRUE(product.PlantsUntouched());
  EXPECT_EQ(ReadFile(product.TempFolder.File("setupenglish.dll")),
            ReadFile(Env("ORLIX_TOOLS_DIR") + "\\planted\\setupenglish.dll"));
  // The first process showed no wizard: its hook heard nothing.
  EXPECT_EQ(product.Hooks(product.Folder.Path()).find("NewSetupHook"), std::string::npos);
  std::string pending = PendingDeletions();
  EXPECT_TRUE(Contains(pending, folder + "\\Uninstall Demo.exe\n")) << pending;
  EXPECT_TRUE(Contains(pending, folder + "\\setupgerman.dll\n")) << pending;
  EXPECT_TRUE(Contains(pending, folder + "\n")) << pending;
}

TEST(Uninstall, HookHearsThreeAndFourFromTheMainThread) {
  PRODUCT product("OrLixTestDemoHook", "Demo Hook");
  ASSERT_TRUE(product.StartRemove(" -final"));
  HWND wizard = product.WaitForWizard(product.Id());
  ASSERT_TRUE(wizard) << "the question was asked: -final must skip it";
  EXPECT_EQ(FinishWizard(wizard, product.Id()), 0);
  std::string hooks = product.Hooks(product.Folder.Path());
  std::string main = ThreadOf(hooks, "loaded by Setup.exe");
  EXPECT_EQ(ThreadOf(hooks, "NewSetupHook 3 0"), main) << hooks;
  EXPECT_EQ(ThreadOf(hooks, "NewSetupHook 4 0"), main) << hooks;
  std::string events;
  for (size_t at = hooks.find("NewSetupHook"); at != std::string::npos; at = hooks.find("NewSetupHook", at + 1))
    events += hooks.substr(at, hooks.find(" thread=", at) - at) + "\n";
  size_t removal = events.find("NewSetupHook 5 7\n");
  ASSERT_NE(removal, std::string::npos) << events;
  // Inside the removal page the worker's own events may come; the launcher's are around the wizard.
  EXPECT_EQ(events.substr(0, removal), "NewSetupHook 3 0\nNewSetupHook 5 11\nNewSetupHook 6 11\n"
                                       "NewSetupHook 5 12\nNewSetupHook 6 12\n");
  const std::string last = "NewSetupHook 6 7\nNewSetupHook 4 0\n";
  ASSERT_GE(events.size(), last.size());
  EXPECT_EQ(events.substr(events.size() - last.size()), last) << events;
}

// The product keys of QOR 5 and 6 take their built-in hooks in place of the library's.
TEST(Uninstall, QorKeysTakeTheBuiltInHook) {
  for (const char *key : {"QOR5", "qor6"}) {
    PRODUCT product(key, "QOR");
    ASSERT_TRUE(product.StartRemove(" -final"));
    HWND wizard = product.WaitForWizard(product.Id());
    ASSERT_TRUE(wizard) << key;
    EXPECT_EQ(FinishWizard(wizard, product.Id()), 0) << key;
    std::string hooks = product.Hooks(product.Folder.Path());
    EXPECT_NE(hooks.find("loaded by Setup.exe"), std::string::npos) << key;
    EXPECT_EQ(hooks.find("NewSetupHook"), std::string::npos) << key << "\n" << hooks;
  }
}

TEST(Uninstall, ASecondUninstallerEndsSilently) {
  PRODUCT product("OrLixTestDemoTwice", "Demo Twice");
  ASSERT_TRUE(product.StartRemove(" -final"));
  HWND wizard = product.WaitForWizard(product.Id());
  ASSERT_TRUE(wizard);
  for (const char *more : {"", " -final"}) {
    TESTSUPPORT::CHILDPROCESS second;
    ASSERT_TRUE(second.Start("\"" + product.Folder.File("Setup.exe") + "\" -remove \"" + product.Key + "\"" + more,
                             product.Folder.Path()));
    EXPECT_EQ(second.Wait(TIMEOUT), 0) << more;
    EXPECT_FALSE(UIDRIVER::WaitForProcessMessageBox(second.Id(), 0)) << more;
  }
  EXPECT_TRUE(product.PrivateFolders().empty());
  EXPECT_TRUE(IsWindow(wizard));
  UIDRIVER::PressKey(wizard, VK_ESCAPE);
  EXPECT_EQ(product.Answer(IDNO), "Demo Twice Uninstall|The program has not been removed yet. Do you want to continue "
                                  "removing it?\r\rChoose No to quit without removing it.");
  EXPECT_EQ(product.Wait(), 0);
}

TEST(Uninstall, OneLanguageModuleUninstallsLocallyAfterTheMessage) {
  PRODUCT product("OrLixTestDemoLocal", "Demo Local", {"english"}, false);
  ASSERT_TRUE(product.StartRemove());
  EXPECT_EQ(product.Answer(IDYES).substr(0, 20), "Demo Local Uninstall");
  EXPECT_EQ(product.Answer(IDOK), "Uninst|Cannot copy to temp directory. Local uninstall.");
  HWND wizard = product.WaitForWizard(product.Id());
  ASSERT_TRUE(wizard);
  EXPECT_TRUE(product.PrivateFolders().empty());
  EXPECT_EQ(FinishWizard(wizard, product.Id()), 0);
  EXPECT_TRUE(FileExists(product.Folder.File("Setup.exe")));
  EXPECT_FALSE(Contains(PendingDeletions(), product.Folder.Path()));
  EXPECT_TRUE(product.PlantsUntouched());
}

TEST(Uninstall, TempThatNamesNoFolderUninstallsLocally) {
  PRODUCT product("OrLixTestDemoNoTemp", "Demo No Temp");
  ENVVAR temp("TEMP", product.TempFolder.File("missing"));
  ASSERT_TRUE(product.StartRemove());
  product.Answer(IDYES);
  EXPECT_EQ(product.Answer(IDOK), "Uninst|Cannot copy to temp directory. Local uninstall.");
  HWND wizard = product.WaitForWizard(product.Id());
  ASSERT_TRUE(wizard);
  EXPECT_EQ(FinishWizard(wizard, product.Id()), 0);
}

// The scope page in both languages; the wider scope is asked once more, and No shows the page again.
TEST(Uninstall, ScopePageConfirmsTheWiderScope) {
  struct {
    const char *Arguments, *Caption, *Heading, *Program, *Everything, *Shot, *Title, *Question;
  } languages[] = {
      {"", " Uninstall", "Remove the Program", "Remove the &program only",
       "Remove the program and &all my data and settings", "uninstall-english-scope.png", "OrLix Uninstall",
       "You chose to remove Demo Scope together with all of your data and settings. Everything in the folder "},
      {" /LANG:GER", " Deinstallation", "Programm entfernen", "Nur das &Programm entfernen",
       "Das Programm und &alle meine Daten und Einstellungen entfernen", "uninstall-german-scope.png",
       "OrLix Deinstallation",
       "Sie haben gew\xe4hlt, Demo Scope zusammen mit allen Ihren Daten und Einstellungen zu entfernen. Alles im "
       "Ordner "},
  };
  for (const auto &language : languages) {
    PRODUCT product("OrLixTestDemoScope", "Demo Scope");
    ASSERT_TRUE(product.StartRemove(std::string(" -final") + language.Arguments));
    HWND wizard = product.WaitForWizard(product.Id(), language.Caption);
    ASSERT_TRUE(wizard);
    EXPECT_EQ(GetText(Control(wizard, IDC_WIZARD_HEADING)), language.Heading);
    EXPECT_EQ(GetText(Control(wizard, IDC_REMOVEMODE_PROGRAM)), language.Program);
    EXPECT_EQ(GetText(Control(wizard, IDC_REMOVEMODE_EVERYTHING)), language.Everything);
    EXPECT_EQ(SendMessageA(Control(wizard, IDC_REMOVEMODE_PROGRAM), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(UIDRIVER::SaveScreenshot(wizard, Screenshot(language.Shot).c_str()));

    // Next and Back both ask; No keeps the page with the choice.
    ASSERT_TRUE(UIDRIVER::Click(wizard, IDC_REMOVEMODE_EVERYTHING));
    for (int button : {IDC_WIZARD_NEXT, IDC_WIZARD_BACK}) {
      ASSERT_TRUE(UIDRIVER::Click(wizard, button));
      std::string box = product.Answer(IDNO);
      EXPECT_EQ(box.rfind(std::string(language.Title) + "|" + language.Question + product.Folder.Path(), 0), 0u) << box;
      UIDRIVER::WaitForIdle(wizard, TIMEOUT);
      EXPECT_EQ(GetText(Control(wizard, IDC_WIZARD_HEADING)), language.Heading);
      EXPECT_EQ(SendMessageA(Control(wizard, IDC_REMOVEMODE_EVERYTHING), BM_GETCHECK, 0, 0), BST_CHECKED);
    }
    ASSERT_TRUE(UIDRIVER::Click(wizard, IDC_WIZARD_NEXT));
    EXPECT_NE(product.Answer(IDYES), "no box");
    EXPECT_EQ(FinishRemoval(wizard, product.Id()), 0);
    // The wider scope removed the product folder with the hook's log so far; the removal's end is logged.
    std::string hooks = product.Hooks(product.Folder.Path());
    EXPECT_NE(hooks.find("NewSetupHook 12 0"), std::string::npos) << hooks;
  }
}

// A handheld package below the device application manager is handed to the manager without the page; a
// product in a folder that only begins with the manager's folder name is not.
TEST(Uninstall, HandheldPackageGoesToTheApplicationManager) {
  TESTSUPPORT::TEMPFOLDER sync;
  std::string manager = sync.File("CEAppMgr.exe");
  ASSERT_TRUE(CopyTool(Env("ORLIX_TOOLS_DIR") + "\\standin.exe", manager));
  RegSetKeyValueA(HKEY_LOCAL_MACHINE, CEAPPMGR, nullptr, REG_SZ, manager.c_str(),
                  static_cast<DWORD>(manager.size() + 1));
  for (const char *place : {"\\Demo", "Notes"}) {
    PRODUCT product("OrLixTestDemoHandheld", "Demo Handheld");
    std::string folder = sync.Path() + place;
    CreateDirectoryA(folder.c_str(), nullptr);
    product.WriteRecord(folder);
    std::string record = product.Record.File("manager.txt");
    ENVVAR standin("STANDIN_RECORD", record);
    ASSERT_TRUE(product.StartRemove(" -final"));
    if (place[0] == '\\') {
      // After the feedback page nothing to answer: the manager runs and the wizard goes on to the removal.
      HWND wizard = product.WaitForWizard(product.Id());
      ASSERT_TRUE(wizard);
      EXPECT_EQ(FinishRemoval(wizard, product.Id()), 0);
      EXPECT_NE(ReadFile(record).find("OrLix Uninstall"), std::string::npos) << ReadFile(record);
      EXPECT_NE(product.Hooks(product.Folder.Path()).find("NewSetupHook 5 7"), std::string::npos);
    } else {
      HWND wizard = product.WaitForWizard(product.Id());
      ASSERT_TRUE(wizard);
      EXPECT_EQ(GetText(Control(wizard, IDC_WIZARD_HEADING)), "Remove the Program");
      EXPECT_FALSE(FileExists(record));
      EXPECT_EQ(FinishWizard(wizard, product.Id()), 0);
    }
  }
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, CEAPPMGR);
}

} // namespace

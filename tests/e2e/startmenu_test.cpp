// The program group page driven from outside in a distribution folder: every shortcut read back through
// the shell, the record's Start-menu values, a group that moves with its name, the firewall stand-in's
// list, the hook events, the handheld branch and the page in both languages.
#include <gtest/gtest.h>

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lang/resource_ids.h"
#include "tests/e2e/setuprun.h"
#include "tests/support/firewallstandin.h"
#include "tests/support/testproduct.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

namespace {

using TESTSUPPORT::Env;
using TESTSUPPORT::FileExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::WriteFile;

const int TIMEOUT = 20000;
const char SHELLFOLDERS[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

std::string ShellFolder(HKEY root, const char *name) { return TESTSUPPORT::RegistryText(root, SHELLFOLDERS, name); }
std::string Programs() { return ShellFolder(HKEY_CURRENT_USER, "Programs"); }
std::string CommonPrograms() { return ShellFolder(HKEY_LOCAL_MACHINE, "Common Programs"); }
std::string Desktop() { return ShellFolder(HKEY_CURRENT_USER, "Desktop"); }

bool IsFolder(const std::string &path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A shell link as the shell reads it back: "target|arguments|folder|icon,index", or "<none>".
std::string ReadLink(const std::string &path) {
  if (!FileExists(path))
    return "<none>";
  CoInitialize(nullptr);
  std::string result = "<unreadable>";
  IShellLinkA *link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void **>(&link)))) {
    IPersistFile *file = nullptr;
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file))) &&
        SUCCEEDED(file->Load(wide, STGM_READ))) {
      char target[MAX_PATH] = "", arguments[MAX_PATH] = "", folder[MAX_PATH] = "", icon[MAX_PATH] = "";
      int index = 0;
      link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
      link->GetArguments(arguments, MAX_PATH);
      link->GetWorkingDirectory(folder, MAX_PATH);
      link->GetIconLocation(icon, MAX_PATH, &index);
      result = std::string(target) + "|" + arguments + "|" + folder + "|" + icon + "," + std::to_string(index);
    }
    if (file)
      file->Release();
    link->Release();
  }
  CoUninitialize();
  return result;
}

std::string SystemProgram(const char *name) {
  char path[MAX_PATH];
  GetSystemDirectoryA(path, MAX_PATH);
  return std::string(path) + "\\" + name;
}

// setup.exe running the program group page for a test product with a group name of its own.
class STARTMENURUN : public TESTSUPPORT::TESTPRODUCT {
public:
  explicit STARTMENURUN(const std::vector<std::string> &languages = {"english"})
      : TESTPRODUCT("Orlix Shortcut Test "), Group("Demo Notes " + Unique), Setup(languages) {
    CreateDirectoryA(Target.c_str(), nullptr);
    Setup.AddTool("startmenurun.exe", "setup.exe");
  }
  ~STARTMENURUN() {
    Setup.Wait(5000);
    for (const std::string &base : {Programs(), CommonPrograms()})
      for (const std::string &name : Groups)
        TESTSUPPORT::RemoveTree(base + "\\" + name);
    for (const char *name : {"Notes", "Tools", "Demo Notes", "Home page"})
      DeleteFileA((Desktop() + "\\" + name + Suffix() + ".lnk").c_str());
  }
  STARTMENURUN(const STARTMENURUN &) = delete;
  STARTMENURUN &operator=(const STARTMENURUN &) = delete;

  // Desktop entries carry the test's number so that tests never share a desktop link.
  std::string Suffix() const { return " " + Unique; }
  // Backslashes in "setup.cfg" are written twice. The usual product: a desktop offer, a file, a program on
  // the search path, a web page, a desktop-only link, the uninstall shortcut and two programs for the firewall.
  void Config(const std::string &lines, const std::string &group = std::string()) {
    if (!group.empty())
      Group = group;
    Groups.push_back(Group);
    WriteFile(Setup.File("setup.cfg"),
              "AppName=Demo Notes\r\nAppVersion=2.5\r\nIniKey=" + Key + "\r\nStartmenuName=" + Group +
                  "\r\nStartmenuUninstall=1\r\nStartmenuOpts=Notes" + Suffix() +
                  ";*notes.exe;-n;notes.exe:2| Read me;docs\\\\readme.txt|Editor;%PATH%\\\\notepad.exe;/a|"
                  "Home page;https://orlix.example/notes|Tools" +
                  Suffix() + ";#tools\\\\tool.exe;;tool.exe\r\n" + lines);
  }
  bool Start(const std::string &arguments = std::string()) {
    Wizard = Setup.StartWizard("/NOASSERT \"/TARGET:" + Target + "\" " + arguments, TIMEOUT);
    return Wizard != nullptr;
  }
  // From the start page to the program group page; its heading.
  std::string ToPage() {
    std::string first = Heading();
    UIDRIVER::Click(Wizard, IDC_WIZARD_NEXT);
    return UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, first, TIMEOUT);
  }
  // Next on the program group page, then Finish; the exit code.
  int Finish() {
    std::string page = Heading();
    if (!UIDRIVER::Click(Wizard, IDC_WIZARD_NEXT) ||
        UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, page, TIMEOUT) != "Setup Complete")
      return -2;
    UIDRIVER::Click(Wizard, IDC_WIZARD_CANCEL);
    return Setup.Wait(TIMEOUT);
  }
  // Installs with one of the three choices and the desktop box; the exit code.
  int Install(int option, bool desktop) {
    if (!Start() || ToPage() != "Start Menu and Desktop" || !UIDRIVER::Click(Wizard, option))
      return -3;
    // Without a "*" entry the box is hidden and stays unticked.
    HWND box = UIDRIVER::Control(Wizard, IDC_STARTMENU_DESKTOP);
    if ((desktop || IsWindowVisible(box)) && !UIDRIVER::SetCheck(Wizard, IDC_STARTMENU_DESKTOP, desktop))
      return -3;
    return Finish();
  }
  std::string Heading() const { return UIDRIVER::GetText(UIDRIVER::Control(Wizard, IDC_WIZARD_HEADING)); }
  std::string In(const char *name) const { return Target + "\\" + name; }

  std::string Group;
  SETUPRUN Setup;
  HWND Wizard = nullptr;

private:
  std::vector<std::string> Groups;
};

bool Checked(HWND wizard, int id) {
  return SendMessageA(UIDRIVER::Control(wizard, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
bool Visible(HWND wizard, int id) { return IsWindowVisible(UIDRIVER::Control(wizard, id)) != FALSE; }

// Each choice of the page with and without the desktop box: the links where they belong, read back, and
// the record naming exactly what was made.
TEST(StartmenuPage, ChoicesMakeTheirShortcutsAndRecordThem) {
  struct CASE {
    int Option;
    bool Desktop;
  } cases[] = {{IDC_STARTMENU_USER, true}, {IDC_STARTMENU_ALLUSERS, false}, {IDC_STARTMENU_NONE, true},
               {IDC_STARTMENU_NONE, false}};
  for (const CASE &c : cases) {
    SCOPED_TRACE("option " + std::to_string(c.Option) + (c.Desktop ? " with desktop" : ""));
    STARTMENURUN run;
    run.Config("DesktopIcon=1\r\n");
    ASSERT_EQ(1, run.Install(c.Option, c.Desktop));
    bool group = c.Option != IDC_STARTMENU_NONE;
    std::string base = c.Option == IDC_STARTMENU_ALLUSERS ? CommonPrograms() : Programs();
    std::string folder = base + "\\" + run.Group, suffix = run.Suffix();
    EXPECT_EQ(group, IsFolder(folder));
    std::string notes = run.In("notes.exe") + "|-n|" + run.Target + "|" + run.In("notes.exe") + ",2";
    EXPECT_EQ(group ? notes : "<none>", ReadLink(folder + "\\Notes" + suffix + ".lnk"));
    EXPECT_EQ(group ? run.In("docs\\readme.txt") + "||" + run.Target + "|,0" : "<none>",
              ReadLink(folder + "\\Read me.lnk"));
    EXPECT_EQ(group ? SystemProgram("notepad.exe") + "|/a|" + run.Target + "|,0" : "<none>",
              ReadLink(folder + "\\Editor.lnk"));
    std::string url = ReadFile(folder + "\\Home page.URL");
    EXPECT_EQ(group, url.find("URL=https://orlix.example/notes") != std::string::npos) << url;
    // setup.exe is not in the install folder: its icon comes from the running program's file.
    std::string uninstall = ReadLink(folder + "\\Uninstall Demo Notes.lnk");
    EXPECT_EQ(group ? run.In("setup.exe") + "|-remove \"" + run.Key + "\"|" + run.Target + "|" +
                          run.Setup.File("setup.exe") + ",1"
                    : "<none>",
              uninstall);
    // Desktop entries: the "#" link always, the "*" offer only when ticked.
    EXPECT_EQ(run.In("tools\\tool.exe") + "||" + run.Target + "|" + run.In("tool.exe") + ",0",
              ReadLink(Desktop() + "\\Tools" + suffix + ".lnk"));
    EXPECT_EQ(c.Desktop ? run.In("notes.exe") + "|-n|" + run.Target + "|,0" : "<none>",
              ReadLink(Desktop() + "\\Notes" + suffix + ".lnk"));
    EXPECT_FALSE(FileExists(Desktop() + "\\Home page.URL"));

    EXPECT_EQ(group ? folder : "<none>", run.Record("UninstallStartmenu"));
    EXPECT_EQ(group ? "Notes" + suffix + "|Read me|Editor|Home page|Uninstall Demo Notes" : "<none>",
              run.Record("UninstallStartmenuFiles"));
    EXPECT_EQ("Tools" + suffix + (c.Desktop ? "|Notes" + suffix : ""), run.Record("UninstallDesktopFiles"));
  }
}

// A repair preselects "no group" and leaves the box unticked although "DesktopIcon" asks for it; the keys
// of "setup.cfg" override both; the box is hidden without a "*" entry.
TEST(StartmenuPage, PreselectionFollowsInstallTypeAndKeys) {
  struct CASE {
    const char *Lines;
    const char *Arguments;
    int Selected;
    bool Ticked;
  } cases[] = {
      {"DesktopIcon=2\r\n", "", IDC_STARTMENU_USER, true},
      {"DesktopIcon=2\r\n", "/TYPE:1", IDC_STARTMENU_NONE, false},
      {"DesktopIcon=1\r\nInstallProgramGroup=2\r\nInstallDesktopIcon=1\r\n", "/TYPE:1", IDC_STARTMENU_ALLUSERS, true},
  };
  for (const CASE &c : cases) {
    SCOPED_TRACE(std::string(c.Lines) + c.Arguments);
    STARTMENURUN run;
    run.Config(c.Lines);
    ASSERT_TRUE(run.Start(c.Arguments));
    ASSERT_EQ("Start Menu and Desktop", run.ToPage());
    for (int id : {IDC_STARTMENU_USER, IDC_STARTMENU_ALLUSERS, IDC_STARTMENU_NONE})
      EXPECT_EQ(id == c.Selected, Checked(run.Wizard, id)) << id;
    EXPECT_TRUE(Visible(run.Wizard, IDC_STARTMENU_DESKTOP));
    EXPECT_EQ(c.Ticked, Checked(run.Wizard, IDC_STARTMENU_DESKTOP));
    UIDRIVER::Click(run.Wizard, IDC_WIZARD_CANCEL);
    HWND box = UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT);
    ASSERT_TRUE(box);
    UIDRIVER::Click(box, IDNO);
    EXPECT_EQ(0, run.Setup.Wait(TIMEOUT));
  }
  STARTMENURUN plain;
  WriteFile(plain.Setup.File("setup.cfg"), "AppName=Plain\r\nStartmenuName=" + plain.Group + "\r\nStartmenuOpts=Plain;plain.exe\r\n");
  ASSERT_TRUE(plain.Start());
  ASSERT_EQ("Start Menu and Desktop", plain.ToPage());
  EXPECT_FALSE(Visible(plain.Wizard, IDC_STARTMENU_DESKTOP));
  UIDRIVER::Click(plain.Wizard, IDC_WIZARD_CANCEL);
  HWND box = UIDRIVER::WaitForMessageBox(plain.Wizard, TIMEOUT);
  ASSERT_TRUE(box);
  UIDRIVER::Click(box, IDNO);
  plain.Setup.Wait(TIMEOUT);
}

// A second install under another name moves the group with everything in it, and no old folder stays.
TEST(StartmenuPage, RenamedGroupMovesAndOldFolderGoes) {
  STARTMENURUN run;
  run.Config("");
  ASSERT_EQ(1, run.Install(IDC_STARTMENU_USER, false));
  std::string old = Programs() + "\\" + run.Group;
  WriteFile(old + "\\Added by the user.txt", "mine");
  run.Config("", run.Group + " Renamed");
  ASSERT_EQ(1, run.Install(IDC_STARTMENU_USER, false));
  std::string moved = Programs() + "\\" + run.Group;
  EXPECT_FALSE(IsFolder(old));
  EXPECT_EQ("mine", ReadFile(moved + "\\Added by the user.txt"));
  EXPECT_NE("<none>", ReadLink(moved + "\\Editor.lnk"));
  EXPECT_EQ(moved, run.Record("UninstallStartmenu"));
}

// Without "StartmenuName" there is no group: neither the Programs folder nor the record is touched, and
// desktop entries are still made.
TEST(StartmenuPage, NoGroupNameMakesNoGroup) {
  STARTMENURUN run;
  run.Config("");
  std::string config = ReadFile(run.Setup.File("setup.cfg"));
  config.replace(config.find("StartmenuName="), config.find("\r\n", config.find("StartmenuName=")) -
                                                    config.find("StartmenuName=") + 2, "");
  WriteFile(run.Setup.File("setup.cfg"), config);
  ASSERT_EQ(1, run.Install(IDC_STARTMENU_USER, false));
  EXPECT_FALSE(FileExists(Programs() + "\\Editor.lnk"));
  EXPECT_FALSE(FileExists(Programs() + "\\Uninstall Demo Notes.lnk"));
  EXPECT_EQ("<none>", run.Record("UninstallStartmenu"));
  EXPECT_EQ("<none>", run.Record("UninstallStartmenuFiles"));
  EXPECT_EQ("Tools" + run.Suffix(), run.Record("UninstallDesktopFiles"));
}

// A group without a single shortcut in it is no group: no empty folder is left in the Start menu that no
// record names and so no uninstall would take away. A folder that was there before stays.
TEST(StartmenuPage, GroupWithoutShortcutsLeavesNoEmptyFolder) {
  for (bool existed : {false, true}) {
    STARTMENURUN run;
    run.Config("");
    WriteFile(run.Setup.File("setup.cfg"), "AppName=Demo Notes\r\nAppVersion=2.5\r\nIniKey=" + run.Key +
                                               "\r\nStartmenuName=" + run.Group + "\r\n");
    std::string group = Programs() + "\\" + run.Group;
    if (existed)
      CreateDirectoryA(group.c_str(), nullptr);
    ASSERT_EQ(1, run.Install(IDC_STARTMENU_USER, false));
    EXPECT_EQ(IsFolder(group), existed);
    EXPECT_EQ("<none>", run.Record("UninstallStartmenu"));
  }
}

// Link names and relative targets from "setup.cfg" never leave the group or the install folder; a
// name may lead into a subfolder of the group and a target may be absolute.
TEST(StartmenuPage, NamesAndTargetsStayInTheirFolders) {
  STARTMENURUN run;
  run.Config("");
  WriteFile(run.Setup.File("setup.cfg"),
            "AppName=Demo Notes\r\nIniKey=" + run.Key + "\r\nStartmenuName=" + run.Group +
                "\r\nStartmenuOpts=..\\\\Escaped;notes.exe|Outside;..\\\\..\\\\evil.exe|"
                "Sub\\\\Inner;notes.exe|Absolute;C:\\\\windows\\\\notepad.exe\r\n");
  ASSERT_EQ(1, run.Install(IDC_STARTMENU_USER, false));
  std::string folder = Programs() + "\\" + run.Group;
  EXPECT_FALSE(FileExists(Programs() + "\\Escaped.lnk"));
  EXPECT_FALSE(FileExists(folder + "\\Outside.lnk"));
  EXPECT_EQ(run.In("notes.exe") + "||" + run.Target + "|,0", ReadLink(folder + "\\Sub\\Inner.lnk"));
  EXPECT_EQ("C:\\windows\\notepad.exe||" + run.Target + "|,0", ReadLink(folder + "\\Absolute.lnk"));
  EXPECT_EQ("Sub\\Inner|Absolute", run.Record("UninstallStartmenuFiles"));
}

// Events 9 and 10 in order with the group folder and the product key.
TEST(StartmenuPage, HookEventsCarryGroupAndKey) {
  STARTMENURUN run;
  run.Setup.AddTool("testhook.dll", "SETUPHOOK.dll");
  run.Config("");
  ASSERT_EQ(1, run.Install(IDC_STARTMENU_USER, false));
  std::string calls = ReadFile(run.Setup.File("hookcalls.log"));
  calls.erase(std::remove(calls.begin(), calls.end(), '\r'), calls.end());
  std::string nine = "NewSetupHook 9 0 " + Programs() + "\\" + run.Group + "\n";
  std::string ten = "NewSetupHook 10 0 " + run.Key + "\n";
  ASSERT_NE(std::string::npos, calls.find(nine)) << calls;
  EXPECT_LT(calls.find(nine), calls.find(ten)) << calls;
}

// A hook may move the group deeper into the Start menu. A place that no uninstall would clear again, a
// drive's root or the Programs folder itself, is refused: the group stays where the user chose it.
TEST(StartmenuPage, HookMovesTheGroupOnlyWithinTheStartMenu) {
  struct CASE {
    std::string Change;
    bool Moved;
  };
  for (const CASE &c : {CASE{"\\Tools", true}, CASE{"C:\\", false}, CASE{Programs(), false}}) {
    STARTMENURUN run;
    run.Setup.AddTool("testhook.dll", "SETUPHOOK.dll");
    run.Config("");
    WriteFile(run.Setup.File("hookgroup.txt"), c.Change);
    ASSERT_EQ(1, run.Install(IDC_STARTMENU_USER, false));
    std::string group = Programs() + "\\" + run.Group + (c.Moved ? c.Change : "");
    EXPECT_EQ(group, run.Record("UninstallStartmenu")) << c.Change;
    EXPECT_NE("<none>", ReadLink(group + "\\Editor.lnk")) << c.Change;
    for (const std::string &folder : {std::string("C:"), Programs()}) {
      EXPECT_FALSE(FileExists(folder + "\\Editor.lnk")) << c.Change;
      for (const char *name : {"Editor.lnk", "Read me.lnk", "Home page.URL", "Uninstall Demo Notes.lnk"})
        DeleteFileA((folder + "\\" + name).c_str());
      DeleteFileA((folder + "\\Notes" + run.Suffix() + ".lnk").c_str());
    }
  }
}

// The programs of "AddToFirewall" reach the firewall with the name of their first shortcut, else the
// product's name; one already enabled is not added again. A program outside the install folder, which
// no uninstall would take out again, is not let through.
TEST(StartmenuPage, FirewallListsEachProgramWithItsName) {
  TESTSUPPORT::FIREWALLSTANDIN firewall;
  STARTMENURUN run;
  run.Config("AddToFirewall=notes.exe||bin\\\\server.exe|Tools\\\\done.exe|..\\\\outside.exe|"
             "C:\\\\windows\\\\system32\\\\cmd.exe\r\n");
  firewall.SetList({{true, run.In("Tools\\done.exe"), "Done before"}});
  ASSERT_EQ(1, run.Install(IDC_STARTMENU_NONE, false));
  std::vector<TESTSUPPORT::FIREWALLENTRY> expected = {{true, run.In("Tools\\done.exe"), "Done before"},
                                                      {true, run.In("notes.exe"), "Notes" + run.Suffix()},
                                                      {true, run.In("bin\\server.exe"), "Demo Notes"}};
  std::vector<TESTSUPPORT::FIREWALLENTRY> list = firewall.List();
  EXPECT_EQ(expected.size(), list.size());
  for (const auto &entry : expected)
    EXPECT_NE(list.end(), std::find(list.begin(), list.end(), entry)) << entry.Path << " " << entry.Name;
}

// A handheld install hands the package to the application manager and makes nothing else.
TEST(StartmenuPage, HandheldStartsTheApplicationManager) {
  STARTMENURUN run;
  run.Config("ActiveSyncInstall=1\r\n");
  std::string record = run.Setup.File("appmgr.txt");
  SetEnvironmentVariableA("STANDIN_RECORD", record.c_str());
  std::string manager = run.Setup.File("CEAppMgr.exe");
  CopyFileA((Env("ORLIX_TOOLS_DIR") + "\\standin.exe").c_str(), manager.c_str(), FALSE);
  ASSERT_TRUE(run.Start("\"/CEAPPMGR:" + manager + "\""));
  std::string first = run.Heading();
  UIDRIVER::Click(run.Wizard, IDC_WIZARD_NEXT);
  EXPECT_EQ("Setup Complete", UIDRIVER::WaitForTextChange(run.Wizard, IDC_WIZARD_HEADING, first, TIMEOUT));
  UIDRIVER::Click(run.Wizard, IDC_WIZARD_CANCEL);
  EXPECT_EQ(1, run.Setup.Wait(TIMEOUT));
  SetEnvironmentVariableA("STANDIN_RECORD", nullptr);
  std::string called = ReadFile(record);
  EXPECT_NE(std::string::npos, called.find("argv1=" + run.In("pcinstall.ini") + "\n")) << called;
  EXPECT_NE(std::string::npos, called.find("title=OrLix Setup")) << called;
  EXPECT_EQ("<none>", run.Record("UninstallDesktopFiles"));
}

TEST(StartmenuPage, ScreenshotsInBothLanguages) {
  for (const char *language : {"english", "german"}) {
    STARTMENURUN run({language});
    run.Config("DesktopIcon=2\r\n");
    ASSERT_TRUE(run.Start(std::string("/LANG:") + (std::string(language) == "english" ? "ENGL" : "GER")));
    std::string heading = run.ToPage();
    EXPECT_EQ(std::string(language) == "english" ? "Start Menu and Desktop" : "Startmen\xfc und Desktop", heading);
    EXPECT_TRUE(UIDRIVER::SaveScreenshot(
        run.Wizard, (Env("ORLIX_SCREENSHOT_DIR") + "\\startmenu-" + language + ".png").c_str()));
    UIDRIVER::Click(run.Wizard, IDC_WIZARD_CANCEL);
    HWND box = UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT);
    ASSERT_TRUE(box);
    UIDRIVER::Click(box, IDNO);
    run.Setup.Wait(TIMEOUT);
  }
}

} // namespace

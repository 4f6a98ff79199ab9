// The install road of the real setup.exe, driven from outside: the session's checks, the pages, the copy
// of a small product with its uninstall record, the hook events and the languages.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdio.h>

#include <algorithm>
#include <memory>
#include <string>

#include "lang/resource_ids.h"
#include "tests/e2e/setuprun.h"
#include "tests/support/casename.h"
#include "tests/support/testproduct.h"
#include "tools/uidriver/uidriver.h"

namespace {

using TESTSUPPORT::ReadFile;
using UIDRIVER::Control;
using UIDRIVER::GetText;

// Milliseconds, used for every wait on a window, control or message box; Finish doubles it, so the
// run has twice this long to end after its last click.
const int TIMEOUT = 15000;
const char LICENSE[] = "License Agreement";
const char STARTMENU[] = "Start Menu and Desktop";

// In this file format a backslash is written twice: the value here becomes the single-backslash
// folder "...\Demo Notes" under Program Files that the folder page shows. The lone "more" line
// after WelcomeMsg has no "=", and the welcome page shows only the first line, so such a line is
// not joined to the message.
const char DEMOCFG[] = "AppName=Demo Notes\r\n"
                       "AppVersion=1.00\r\n"
                       "IniKey=OrLixTestDemoNotes\r\n"
                       "InstallPath=OrLix\\\\Demo Notes\r\n"
                       "IdIcon=101\r\n"
                       "WelcomeMsg=Demo Notes keeps your notes at hand.\r\nmore\r\n"
                       "WelcomeMsg.de=Demo Notes h\xe4lt Ihre Notizen griffbereit.\r\n"
                       "Advertise=advert.cfg\r\n"
                       "StartmenuName=OrLix Test Demo Notes\r\n"
                       "StartmenuOpts=Read Me;readme.txt\r\n"
                       "StartmenuUninstall=1\r\n"
                       "FinishMsg=Demo Notes is ready.\r\n"
                       "FinishMsg.de=Demo Notes ist bereit.\r\n";
// Written as advert.cfg, the file that DEMOCFG's Advertise key names. Only the first teaser has a
// German form; the English teasers the demo test checks come from Setup's own texts, not from this
// file.
const char ADVERT[] = "Product=Demo Sketch\r\n"
                      "Url=https://www.example.com/sketch\r\n"
                      "Teaser1.de=Danke, dass Sie Demo Notes gew\xe4hlt haben\r\n"
                      "Description=Demo Sketch turns your notes into drawings.\r\n";

// True only for BST_CHECKED, so an indeterminate check box counts as unchecked.
bool Checked(HWND wizard, int id) { return SendMessageA(Control(wizard, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool Enabled(HWND wizard, int id) { return IsWindowEnabled(Control(wizard, id)) != FALSE; }

// The user's program group of the demo configuration.
std::string ProgramGroup() {
  // Stays empty if the registry read fails; the group path is then just the backslash and the
  // group name.
  char folder[MAX_PATH] = "";
  // RegGetValueA takes the buffer size in bytes, terminator included, and overwrites it with the
  // size it wrote.
  DWORD size = sizeof(folder);
  RegGetValueA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Programs",
               RRF_RT_REG_SZ, nullptr, folder, &size);
  return std::string(folder) + "\\OrLix Test Demo Notes";
}

// The shell shows the new program group once the install is complete; closes that window.
bool CloseProgramGroupWindow() {
  // A process id of 0 is passed where other calls pass Setup's own id, because the group window is
  // not opened by the Setup process.
  HWND group = UIDRIVER::WaitForWindow("OrLix Test Demo Notes", "ExplorerWClass", 0, TIMEOUT);
  // Short-circuits, so a window that never showed, or a close request that failed, is reported as
  // false without further waiting.
  return group && UIDRIVER::CloseWindow(group) && UIDRIVER::WaitForClose(group, TIMEOUT);
}

// No check that the variable is set; with it empty, pictures go to a path that starts with a
// backslash.
std::string Screenshot(const char *name) { return TESTSUPPORT::Env("ORLIX_SCREENSHOT_DIR") + "\\" + name; }

// The demo product (its key fixed by the configurations below) in a distribution folder with setup.cfg
// (and the advertisement), the product's archive setup.fil, the test hook library as SETUPHOOK.dll when
// hooked, and the wizard once it shows. What an install put on the machine goes when the run ends.
class INSTALLRUN : public TESTSUPPORT::TESTPRODUCT {
public:
  // The base class is built first with the product key, then the Setup run with the two language
  // modules. The setup.cfg and advert.cfg written here can still be overwritten before Start, as
  // the advertisement test does with advert.cfg.
  INSTALLRUN(const std::string &cfg, bool hooked = true)
      : TESTPRODUCT("OrLixTestDemoNotes", ""), Setup({"english", "german"}) {
    TESTSUPPORT::WriteFile(Setup.File("setup.cfg"), cfg);
    TESTSUPPORT::WriteFile(Setup.File("advert.cfg"), ADVERT);
    TESTSUPPORT::CopyPayload("demo", Setup.Path());
    if (hooked)
      Setup.AddTool("testhook.dll", "SETUPHOOK.dll");
  }
  ~INSTALLRUN() {
    Setup.Wait(5000);
    std::string installed = Record("UninstallPath");
    if (installed != "<none>")
      TESTSUPPORT::RemoveTree(installed);
    TESTSUPPORT::RemoveTree(ProgramGroup());
  }
  // The destructor removes trees from the machine, so copies would remove them twice.
  INSTALLRUN(const INSTALLRUN &) = delete;
  INSTALLRUN &operator=(const INSTALLRUN &) = delete;
  // Log is set before the process starts, so Trace reads the file named on this command line. The
  // result says only whether a wizard window appeared within TIMEOUT.
  bool Start(const std::string &arguments = "") {
    Log = Setup.File("run.log");
    Wizard = Setup.StartWizard(arguments + " /NOASSERT /LOGIT:" + Log, TIMEOUT);
    return Wizard != nullptr;
  }
  std::string Heading() const { return GetText(Control(Wizard, IDC_WIZARD_HEADING)); }
  std::string Text(int id) const { return GetText(Control(Wizard, id)); }
  // A control of the page: page and wizard share some ids (101 is also the wizard's lower line).
  std::string PageText(int id) const {
    // Only the first visible child dialog is read; with no visible page the result is empty, which
    // a text comparison then reports.
    for (const UIDRIVER::CONTROLINFO &control : UIDRIVER::ListControls(Wizard))
      if (control.Class == "#32770" && control.Visible)
        return GetText(Control(control.Handle, id));
    return std::string();
  }
  // Clicks a wizard button and returns the next page's heading. No page shows two default buttons.
  std::string Press(int id) {
    // The heading is taken before the click so the wait below can tell when the next page has
    // replaced it.
    std::string before = Heading();
    EXPECT_TRUE(UIDRIVER::WaitForEnabled(Wizard, id, TIMEOUT));
    EXPECT_TRUE(UIDRIVER::Click(Wizard, id));
    // The result of this wait is not checked: a click that keeps the page returns the same heading
    // after TIMEOUT, and the caller's comparison of headings reports it.
    UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, before, TIMEOUT);
    UIDRIVER::WaitForIdle(Wizard, TIMEOUT);
    // The heading is streamed into the failure message so the page that broke the rule is named.
    EXPECT_LE(UIDRIVER::DefaultButtons(Wizard).size(), 1u) << Heading();
    return Heading();
  }
  // Ticks the agreement on the licence page and goes on: the next page's heading.
  std::string Accept() {
    // Accept is meant for the licence page only; on another page this check fails but the click
    // still happens.
    EXPECT_EQ(Heading(), LICENSE);
    EXPECT_TRUE(UIDRIVER::SetCheck(Wizard, IDC_LICENSE_AGREE, true));
    return Press(IDC_WIZARD_NEXT);
  }
  void Shot(const char *name) { EXPECT_TRUE(UIDRIVER::SaveScreenshot(Wizard, Screenshot(name).c_str())); }
  // Finishes the run: its exit code; the boxes it showed are in Setup.Boxes().
  int Finish() { return Setup.Wait(TIMEOUT * 2); }
  // The hook library's record, one line per call.
  std::string Hooks() const {
    std::string calls = ReadFile(Setup.File("hookcalls.log"));
    // Strips every carriage return, so expected records are written with plain "\n" line ends.
    calls.erase(std::remove(calls.begin(), calls.end(), '\r'), calls.end());
    return calls;
  }
  // Reads the log named by Start; the whole file, so searches in it find lines from any point of
  // the run.
  std::string Trace() const { return ReadFile(Log); }

  // Declared after the base, so it is destroyed before the base once ~INSTALLRUN has run.
  SETUPRUN Setup;
  HWND Wizard = nullptr;
  std::string Log;
};

// The Program Files folder the session starts from.
std::string ProgramFiles() {
  // Left empty on a failed read, which the return line then gives back unchanged.
  char folder[MAX_PATH] = "";
  DWORD size = sizeof(folder);
  RegGetValueA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", RRF_RT_REG_SZ,
               nullptr, folder, &size);
  std::string text = folder;
  // Ensures one trailing backslash so callers can append a relative folder: "C:\Program Files"
  // gives "C:\Program Files\", while a value already ending in a backslash is returned as it is.
  return text.empty() || text.back() == '\\' ? text : text + "\\";
}

TEST(Install, WithoutSetupCfgShowsTheErrorAndNoWizard) {
  // A run with no distribution files, so Setup finds no setup.cfg at all.
  SETUPRUN setup;
  // Setup ends with exit code 0 even though it stopped on an error; the message box is the only
  // sign.
  EXPECT_EQ(setup.Run("/NOASSERT"), 0);
  ASSERT_EQ(setup.Boxes().size(), 1u);
  // Each recorded box is "title|text"; rfind with position 0 only matches at the start, so this is
  // a prefix test that leaves the rest of the message free.
  EXPECT_EQ(setup.Boxes()[0].rfind("OrLix Setup|Setup cannot find its configuration file setup.cfg.", 0), 0u)
      << setup.Boxes()[0];
}

TEST(Install, DemoRunsFromWelcomeToFinish) {
  INSTALLRUN run(DEMOCFG);
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(GetText(run.Wizard), "Demo Notes Setup");
  EXPECT_EQ(run.Heading(), "Welcome to Demo Notes 1.00");
  EXPECT_EQ(run.Text(IDC_WIZARD_DESCRIPTION), "Demo Notes keeps your notes at hand.");
  // On a machine with no earlier record only a new installation can be chosen.
  EXPECT_TRUE(IsWindowEnabled(Control(run.Wizard, IDC_WELCOME_NEW)));
  EXPECT_FALSE(IsWindowEnabled(Control(run.Wizard, IDC_WELCOME_REPAIR)));
  EXPECT_FALSE(IsWindowEnabled(Control(run.Wizard, IDC_WELCOME_UPDATE)));
  run.Shot("install-english-1-welcome.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), LICENSE);
  std::string licence = run.Text(IDC_LICENSE_TEXT);
  // The licence text is produced with the product's name and version in its first line.
  EXPECT_EQ(licence.rfind("END-USER LICENSE AGREEMENT FOR Demo Notes 1.00\r\n", 0), 0u) << licence.substr(0, 80);
  EXPECT_FALSE(Enabled(run.Wizard, IDC_WIZARD_NEXT)) << "Next waits for the agreement";
  run.Shot("install-english-2-licence.png");
  ASSERT_EQ(run.Accept(), "Installation Folder");
  // The folder is Program Files followed by the configured relative InstallPath.
  EXPECT_EQ(run.Text(IDC_DIRECTORY_FOLDER), ProgramFiles() + "OrLix\\Demo Notes");
  run.Shot("install-english-3-folder.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Installing");
  // The copy runs in the background: Next stays disabled until it ends, so the status text is read
  // only after this wait.
  ASSERT_TRUE(UIDRIVER::WaitForEnabled(run.Wizard, IDC_WIZARD_NEXT, TIMEOUT));
  EXPECT_EQ(run.PageText(IDC_COPYPAGE_STATUS), "All files have been copied. Click Next to continue.");
  run.Shot("install-english-4-copy.png");
  std::string target = ProgramFiles() + "OrLix\\Demo Notes";
  EXPECT_EQ(ReadFile(target + "\\readme.txt"), "Demo Notes keeps your notes at hand.\r\n");
  EXPECT_EQ(ReadFile(target + "\\docs\\guide.txt"), "Start Demo Notes from the Start menu.\r\n");
  EXPECT_EQ(run.Record("UninstallPath"), target);
  // Files are listed with "|" between them and forward slashes, a folder taking the form "docs/"
  // before the files inside it.
  EXPECT_EQ(run.Record("UninstallFiles"), "readme.txt|docs/|docs/guide.txt");
  // The uninstall command runs the Setup.exe placed in the target folder with -remove and the
  // product key.
  EXPECT_EQ(run.Record("UninstallString"), "\"" + target + "\\Setup.exe\" -remove \"OrLixTestDemoNotes\"");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), STARTMENU);
  EXPECT_TRUE(Checked(run.Wizard, IDC_STARTMENU_USER));
  run.Shot("install-english-5-startmenu.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "More From the Makers of Demo Notes");
  // The shortcuts exist once the group page is left; the one for uninstalling is named from the
  // product name.
  EXPECT_TRUE(TESTSUPPORT::FileExists(ProgramGroup() + "\\Read Me.lnk"));
  EXPECT_TRUE(TESTSUPPORT::FileExists(ProgramGroup() + "\\Uninstall Demo Notes.lnk"));
  EXPECT_EQ(run.Record("UninstallStartmenu"), ProgramGroup());
  EXPECT_EQ(run.Record("UninstallStartmenuFiles"), "Read Me|Uninstall Demo Notes");
  EXPECT_EQ(run.Text(IDC_WIZARD_DESCRIPTION), "You may also like Demo Sketch.");
  EXPECT_EQ(run.Text(IDC_ADVERTISE_TEASER1), "Thank you for installing Demo Notes");
  EXPECT_EQ(run.Text(IDC_ADVERTISE_TEASER2), "Have a look at Demo Sketch");
  EXPECT_EQ(run.PageText(IDC_ADVERTISE_URL), "https://www.example.com/sketch");
  run.Shot("install-english-6-advert.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Setup Complete");
  EXPECT_EQ(run.Text(IDC_WIZARD_DESCRIPTION), "Demo Notes has been installed on your computer.");
  EXPECT_EQ(run.Text(IDC_FINISH_TEXT), "Demo Notes is ready.");
  run.Shot("install-english-7-finish.png");
  // On the last page the cancel button ends the wizard; the German test shows it labelled as
  // finishing.
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_CANCEL));
  EXPECT_EQ(run.Finish(), 0);
  // The closing message appears after the wizard has gone, so it is counted only once the process
  // has ended.
  ASSERT_EQ(run.Setup.Boxes().size(), 1u);
  EXPECT_EQ(run.Setup.Boxes()[0], "OrLix Setup Demo Notes|Demo Notes has been installed successfully.");
  // The shell opens the new program group only after the install; it is closed so it does not stay
  // open after the test.
  EXPECT_TRUE(CloseProgramGroupWindow());
  // The copy step tells the hooks of the copy's start and end; the program group step of the group and
  // then of the product key once the shortcuts are made.
  std::string pages;
  // Builds the expected page records: each of the seven pages gives "NewSetupHook 5 n" on entry
  // and "NewSetupHook 6 n" on leaving, so page 1 gives "NewSetupHook 5 1\nNewSetupHook 6 1\n".
  // Page 4, the copy, and page 5, the program group, put their extra events between the two.
  for (int step = 1; step <= 7; step++) {
    pages += "NewSetupHook 5 " + std::to_string(step) + "\n";
    if (step == 4)
      pages += "NewSetupHook 7 0\nSetupHook 8 " + target + "\nNewSetupHook 8 0\n";
    if (step == 5)
      pages += "NewSetupHook 9 0 " + ProgramGroup() + "\nNewSetupHook 10 0 OrLixTestDemoNotes\n";
    pages += "NewSetupHook 6 " + std::to_string(step) + "\n";
  }
  std::string hooks = run.Hooks();
  // If the start line is absent find gives npos and the whole record is erased, so the comparison
  // below fails with the record shown as empty.
  hooks.erase(0, hooks.find("SetupHook 1 ")); // the library's own line about its loading goes first
  // Expected order: the start call with no argument and two NewSetupHook calls before the pages,
  // then the end call with the target folder and the two closing calls after them.
  EXPECT_EQ(hooks, "SetupHook 1 <null>\nNewSetupHook 0 0\nNewSetupHook 1 9\n" + pages + "SetupHook 2 " + target +
                       "\nNewSetupHook 2 1\nNewSetupHook 13 1\n");
}

TEST(Install, CancelWithNoEndsWithoutTheClosingMessage) {
  INSTALLRUN run(DEMOCFG);
  ASSERT_TRUE(run.Start());
  // Escape on the wizard asks the cancel question rather than closing at once.
  UIDRIVER::PressKey(run.Wizard, VK_ESCAPE);
  HWND question = UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT);
  ASSERT_TRUE(question);
  EXPECT_EQ(GetText(question), "Demo Notes Setup");
  // No to "Setup is not complete yet" ends the run; Yes keeps the page, as the Escape test shows.
  UIDRIVER::AnswerMessageBox(question, IDNO);
  EXPECT_EQ(run.Finish(), 0);
  // A cancelled run shows no closing message.
  EXPECT_TRUE(run.Setup.Boxes().empty());
  std::string hooks = run.Hooks();
  // A cancelled run still gives the end record with 0, but never the end call that names a folder
  // nor the closing event 13.
  EXPECT_NE(hooks.find("NewSetupHook 2 0\n"), std::string::npos) << hooks;
  EXPECT_EQ(hooks.find("\nSetupHook 2 "), std::string::npos) << hooks;
  EXPECT_EQ(hooks.find("NewSetupHook 13"), std::string::npos) << hooks;
}

// The button of the advertisement shows its address as written, "&" of a query and all; an advertisement
// without an address has no button that would open nothing.
TEST(Install, AdvertButtonShowsItsAddressOrIsAbsent) {
  // The string is copied from each literal; the empty address is the case with no button to show.
  for (const std::string url : {"https://www.example.com/sketch?from=setup&lang=en", ""}) {
    // The two keys take the licence as accepted and skip its page, so Next on the welcome page
    // goes straight to the folder page; no hook library is used.
    INSTALLRUN run(std::string(DEMOCFG) + "InstallLicenseAgree=1\r\nInstallSkipLicense=1\r\n", false);
    // Replaces the advert.cfg the constructor wrote, before Setup starts and reads it.
    TESTSUPPORT::WriteFile(run.Setup.File("advert.cfg"), "Product=Demo Sketch\r\nUrl=" + url + "\r\n");
    ASSERT_TRUE(run.Start());
    ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Installation Folder");
    ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Installing");
    ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), STARTMENU);
    ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "More From the Makers of Demo Notes");
    HWND button = nullptr;
    // The last visible page dialog wins; the button is looked up there because the page and the
    // wizard share control ids.
    for (const UIDRIVER::CONTROLINFO &control : UIDRIVER::ListControls(run.Wizard))
      if (control.Class == "#32770" && control.Visible)
        button = Control(control.Handle, IDC_ADVERTISE_URL);
    // The control exists in both cases; only its visibility follows the address.
    ASSERT_TRUE(button);
    EXPECT_EQ(IsWindowVisible(button) != FALSE, !url.empty()) << url;
    if (!url.empty()) {
      // The label is compared through ShownText, not as its raw window text.
      EXPECT_EQ(UIDRIVER::ShownText(GetText(button)), url);
    }
    run.Shot(url.empty() ? "install-english-6-advert-nourl.png" : "install-english-6-advert-query.png");
    UIDRIVER::PressKey(run.Wizard, VK_ESCAPE);
    HWND question = UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT);
    ASSERT_TRUE(question);
    UIDRIVER::AnswerMessageBox(question, IDNO);
    EXPECT_EQ(run.Finish(), 0);
  }
}

TEST(Install, GermanModuleAndLanguageKeys) {
  INSTALLRUN run(DEMOCFG);
  // The language is chosen on the command line; /NOASSERT and the log are added by Start.
  ASSERT_TRUE(run.Start("/LANG:GER"));
  EXPECT_EQ(GetText(run.Wizard), "Demo Notes Installation");
  EXPECT_EQ(run.Heading(), "Willkommen bei Demo Notes 1.00");
  // The welcome text comes from the WelcomeMsg.de key, not from the English WelcomeMsg.
  EXPECT_EQ(run.Text(IDC_WIZARD_DESCRIPTION), "Demo Notes h\xe4lt Ihre Notizen griffbereit.");
  run.Shot("install-german-1-welcome.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Lizenzvereinbarung");
  EXPECT_FALSE(Enabled(run.Wizard, IDC_WIZARD_NEXT)) << "Next waits for the agreement";
  run.Shot("install-german-2-licence.png");
  ASSERT_TRUE(UIDRIVER::SetCheck(run.Wizard, IDC_LICENSE_AGREE, true));
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Zielordner");
  run.Shot("install-german-3-folder.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Installation l\xe4uft");
  ASSERT_TRUE(UIDRIVER::WaitForEnabled(run.Wizard, IDC_WIZARD_NEXT, TIMEOUT));
  EXPECT_EQ(run.PageText(IDC_COPYPAGE_STATUS),
            "Alle Dateien wurden kopiert. Klicken Sie auf \x84Weiter\x93, um fortzufahren.");
  run.Shot("install-german-4-copy.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Startmen\xfc und Desktop");
  run.Shot("install-german-5-startmenu.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Mehr von den Machern von Demo Notes");
  // The uninstall shortcut takes its name from the German module.
  EXPECT_TRUE(TESTSUPPORT::FileExists(ProgramGroup() + "\\Demo Notes deinstallieren.lnk"));
  EXPECT_EQ(run.Text(IDC_ADVERTISE_TEASER1), "Danke, dass Sie Demo Notes gew\xe4hlt haben");
  run.Shot("install-german-6-advert.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Installation abgeschlossen");
  EXPECT_EQ(run.Text(IDC_FINISH_TEXT), "Demo Notes ist bereit.");
  // On the last page the cancel button carries the German label of finishing.
  EXPECT_EQ(run.Text(IDC_WIZARD_CANCEL), "&Fertig stellen");
  run.Shot("install-german-7-finish.png");
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_CANCEL));
  EXPECT_EQ(run.Finish(), 0);
  ASSERT_EQ(run.Setup.Boxes().size(), 1u);
  // The closing box uses the German title and the German message.
  EXPECT_EQ(run.Setup.Boxes()[0], "OrLix Installation Demo Notes|Demo Notes wurde erfolgreich installiert.");
  EXPECT_TRUE(CloseProgramGroupWindow());
}

// Types folder into the directory page, goes back and comes again to read what it holds.
std::string FolderAfterBack(INSTALLRUN &run, const char *folder) {
  // The typed folder is not confirmed by Next; the page must keep it while the user goes back.
  EXPECT_TRUE(UIDRIVER::TypeText(run.Wizard, IDC_DIRECTORY_FOLDER, folder));
  // Back from the folder page leads to the licence page, and its heading goes into the failure
  // message below.
  std::string heading = run.Press(IDC_WIZARD_BACK);
  run.Accept(); // the licence page asks for the agreement again
  EXPECT_EQ(run.Heading(), "Installation Folder") << "came back from " << heading;
  return run.Text(IDC_DIRECTORY_FOLDER);
}

// Types folder into the directory page and goes on with Next: the folder the copy installed into. The
// worker gives back Next and then Cancel: only then does Escape reach the cancel question.
std::string InstalledFolder(INSTALLRUN &run, const char *folder) {
  // The folder is replaced by typing before Next checks it and starts the copy.
  EXPECT_TRUE(UIDRIVER::TypeText(run.Wizard, IDC_DIRECTORY_FOLDER, folder));
  EXPECT_EQ(run.Press(IDC_WIZARD_NEXT), "Installing");
  EXPECT_TRUE(UIDRIVER::WaitForEnabled(run.Wizard, IDC_WIZARD_NEXT, TIMEOUT));
  // Both waits are needed: Next comes back first, and Escape only reaches the cancel question once
  // Cancel is enabled too.
  EXPECT_TRUE(UIDRIVER::WaitForEnabled(run.Wizard, IDC_WIZARD_CANCEL, TIMEOUT));
  // The install's own uninstall record tells where the copy went, not the field text.
  return run.Record("UninstallPath");
}

TEST(Install, DirectoryPageNormalisesTheFolder) {
  std::string cfg = DEMOCFG;
  // 29 is the length of "InstallPath=" and the original value as written in the file, so only that
  // value is replaced and its line end stays. The leading "*" makes the folder absolute: the page
  // shows it without the Program Files prefix.
  cfg.replace(cfg.find("InstallPath="), 29, "InstallPath=*D:\\\\Tools\\\\Demo");
  INSTALLRUN run(cfg);
  ASSERT_TRUE(run.Start());
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), LICENSE);
  ASSERT_EQ(run.Accept(), "Installation Folder");
  EXPECT_EQ(run.Text(IDC_DIRECTORY_FOLDER), "D:\\Tools\\Demo");
  // A drive root such as "E:\" is taken as the place for a folder of the product's name.
  EXPECT_EQ(FolderAfterBack(run, "E:\\"), "E:\\Demo Notes");
  // A relative folder keeps the page open with the focus on the field.
  ASSERT_TRUE(UIDRIVER::TypeText(run.Wizard, IDC_DIRECTORY_FOLDER, "Tools\\Demo"));
  // A plain click, not Press: the page does not change, so no heading change is waited for.
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_NEXT));
  HWND error = UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT);
  ASSERT_TRUE(error);
  EXPECT_EQ(UIDRIVER::MessageBoxText(error).rfind("Please enter the full path of a folder", 0), 0u);
  UIDRIVER::AnswerMessageBox(error, IDOK);
  ASSERT_TRUE(UIDRIVER::WaitForClose(error, TIMEOUT));
  ASSERT_TRUE(UIDRIVER::WaitForEnabled(run.Wizard, IDC_WIZARD_NEXT, TIMEOUT));
  EXPECT_EQ(run.Heading(), "Installation Folder");
  // The wizard is activated first so the focus reported is the wizard's own and not left with the
  // closed box.
  ASSERT_TRUE(UIDRIVER::Activate(run.Wizard));
  EXPECT_EQ(UIDRIVER::FocusedControl(run.Wizard), Control(run.Wizard, IDC_DIRECTORY_FOLDER));
  // Ends with a real copy, so the root rule also holds when the copy runs and not just when the
  // page is revisited.
  EXPECT_EQ(InstalledFolder(run, "C:\\"), "C:\\Demo Notes");
  UIDRIVER::PressKey(run.Wizard, VK_ESCAPE);
  // No check that the box appeared; a missing box gives a null handle here and the run then times
  // out in Finish.
  UIDRIVER::AnswerMessageBox(UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT), IDNO);
  EXPECT_EQ(run.Finish(), 0);
}

// Leaves a running wizard through Escape and No to the cancel question; the exit code.
int CancelRun(INSTALLRUN &run) {
  // Usable on any page where Escape reaches the cancel question; during a copy, wait for Cancel
  // first as InstalledFolder does.
  UIDRIVER::PressKey(run.Wizard, VK_ESCAPE);
  UIDRIVER::AnswerMessageBox(UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT), IDNO);
  return run.Finish();
}

// The heading has one line: the rest of a long product name must not show as the top of a second line.
TEST(Install, ALongProductNameEndsTheHeadingOnItsOneLine) {
  std::string cfg = DEMOCFG;
  // 18 is the length of "AppName=Demo Notes", so the long name replaces just that value.
  cfg.replace(cfg.find("AppName=Demo Notes"), 18, "AppName=Demo Notes Professional With A Rather Long Name That Goes On");
  INSTALLRUN run(cfg);
  ASSERT_TRUE(run.Start());
  HWND heading = Control(run.Wizard, IDC_WIZARD_HEADING);
  std::string text = run.Heading();
  ASSERT_EQ(text, "Welcome to Demo Notes Professional With A Rather Long Name That Goes On 1.00");
  run.Shot("install-long-name.png");
  UIDRIVER::IMAGE shown, tailchanged, headchanged;
  ASSERT_TRUE(UIDRIVER::CaptureWindow(heading, &shown));
  // Replaces the last four characters, the "1.00", with other characters of the same count plus a
  // few more. Only the end of the text changes, past what the one-line heading can show, so its
  // picture must stay the same.
  ASSERT_TRUE(SetWindowTextA(heading, (text.substr(0, text.size() - 4) + "|||| \xc4\xc4\xc4\xc4").c_str()));
  ASSERT_TRUE(UIDRIVER::CaptureWindow(heading, &tailchanged));
  EXPECT_TRUE(shown.Rgb == tailchanged.Rgb) << "the end of the text shows below its line";
  // The pictures do show the heading: a change at its start does change them.
  ASSERT_TRUE(SetWindowTextA(heading, ("W" + text).c_str()));
  ASSERT_TRUE(UIDRIVER::CaptureWindow(heading, &headchanged));
  EXPECT_FALSE(shown.Rgb == headchanged.Rgb);
  EXPECT_EQ(CancelRun(run), 0);
}

// Name labels the case through CASENAME; Value is written as the InstallType value, and Checked is
// the radio button expected to be checked.
struct INSTALLTYPECASE {
  const char *Name;
  const char *Value;
  int Checked;
};

class ForcedInstallType : public ::testing::TestWithParam<INSTALLTYPECASE> {};

// Only 1 to 3 force a type; any other value leaves the new installation chosen.
TEST_P(ForcedInstallType, ChoosesOneOfTheThreeTypes) {
  INSTALLRUN run(std::string(DEMOCFG) + "InstallType=" + GetParam().Value + "\r\n");
  ASSERT_TRUE(run.Start());
  for (int radio : {IDC_WELCOME_NEW, IDC_WELCOME_REPAIR, IDC_WELCOME_UPDATE})
    EXPECT_EQ(Checked(run.Wizard, radio), radio == GetParam().Checked) << radio;
  EXPECT_EQ(CancelRun(run), 0);
}

// "0", "4", "-1" and a word are all outside 1 to 3 and leave the new installation; "3" forces the
// update.
INSTANTIATE_TEST_SUITE_P(Values, ForcedInstallType,
                         ::testing::Values(INSTALLTYPECASE{"none", "0", IDC_WELCOME_NEW},
                                           INSTALLTYPECASE{"beyond", "4", IDC_WELCOME_NEW},
                                           INSTALLTYPECASE{"negative", "-1", IDC_WELCOME_NEW},
                                           INSTALLTYPECASE{"word", "update", IDC_WELCOME_NEW},
                                           INSTALLTYPECASE{"update", "3", IDC_WELCOME_UPDATE}),
                         TESTSUPPORT::CASENAME());

// A folder no file system could hold, or a file, keeps the page open: the copy could only fail on it.
TEST(Install, DirectoryPageRefusesAFolderNameNoFolderCanHave) {
  // Holds a real file so a file's path can be typed as the folder.
  TESTSUPPORT::TEMPFOLDER files;
  TESTSUPPORT::WriteFile(files.File("notes.txt"), "the user's own file");
  INSTALLRUN run(DEMOCFG);
  ASSERT_TRUE(run.Start());
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), LICENSE);
  ASSERT_EQ(run.Accept(), "Installation Folder");
  // An invalid character, a ".." step and an existing file: each must be refused with the same
  // message.
  for (const std::string &folder : {std::string("C:\\Temp\\a<b>|c"), std::string("C:\\Tools\\..\\Demo"),
                                    files.File("notes.txt")}) {
    ASSERT_TRUE(UIDRIVER::TypeText(run.Wizard, IDC_DIRECTORY_FOLDER, folder.c_str()));
    ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_NEXT));
    HWND error = UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT);
    ASSERT_TRUE(error) << folder;
    // AnswerMessageBox returns the box's text, checked here by its prefix.
    EXPECT_EQ(UIDRIVER::AnswerMessageBox(error, IDOK).rfind("Setup cannot install into this folder.", 0), 0u);
    ASSERT_TRUE(UIDRIVER::WaitForClose(error, TIMEOUT));
    ASSERT_TRUE(UIDRIVER::WaitForEnabled(run.Wizard, IDC_WIZARD_NEXT, TIMEOUT));
    EXPECT_EQ(run.Heading(), "Installation Folder");
    // The refused text stays in the field, so the user can correct it.
    EXPECT_EQ(run.Text(IDC_DIRECTORY_FOLDER), folder);
  }
  // No refusal may let the copy start: no record appears and the user's file is unchanged.
  EXPECT_EQ(run.Record("UninstallPath"), "<none>");
  EXPECT_EQ(TESTSUPPORT::ReadFile(files.File("notes.txt")), "the user's own file");
  EXPECT_EQ(CancelRun(run), 0);
}

// Skipping the page would take a configured folder Setup cannot use into the copy: the page shows instead.
TEST(Install, ConfiguredFolderSetupCannotUseShowsTheSkippedPage) {
  std::string cfg = DEMOCFG;
  // The same 29-character value is replaced, here with an absolute folder containing a character
  // Setup refuses.
  cfg.replace(cfg.find("InstallPath="), 29, "InstallPath=*C:\\\\Temp\\\\a|b");
  // The configuration asks to skip the folder page; the test proves that it shows anyway.
  INSTALLRUN run(cfg + "InstallSkipInstallDir=1\r\n");
  ASSERT_TRUE(run.Start());
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), LICENSE);
  ASSERT_EQ(run.Accept(), "Installation Folder");
  EXPECT_EQ(run.Text(IDC_DIRECTORY_FOLDER), "C:\\Temp\\a|b");
  run.Shot("install-folder-refused.png");
  EXPECT_EQ(CancelRun(run), 0);
}

// Editors save in Unicode: the texts of a UTF-8 setup.cfg and a UTF-16 licence show as they were typed.
TEST(Install, ConfigurationAndLicenceSavedInUnicode) {
  std::string cfg = DEMOCFG;
  // 15 is the length of "WelcomeMsg=Demo". The new value is UTF-8 text ending in "Demo", so the
  // original rest of the line follows it; the description must show it in the wizard's single-byte
  // form.
  cfg.replace(cfg.find("WelcomeMsg=Demo"), 15, "WelcomeMsg=Notizb\xc3\xbc" "cher f\xc3\xbcr alle \xe2\x80\x93 Demo");
  // Removes the German welcome line so no single-byte line stays in a file meant to be UTF-8.
  cfg.erase(cfg.find("WelcomeMsg.de="), cfg.find("Advertise=") - cfg.find("WelcomeMsg.de=")); // code page 1252
  // Removes the German finish line and everything after it, the same reason as above.
  cfg.erase(cfg.find("FinishMsg.de="));
  INSTALLRUN run(cfg);
  // The first character is the byte-order mark, so Setup can recognise the licence as UTF-16;
  // $PROGRAM is to be replaced by the name and version.
  const wchar_t licence[] = L"\xfeffLizenz f\x00fcr $PROGRAM \x201aNotizen\x2018\r\n\x20ac 0,00";
  ASSERT_TRUE(TESTSUPPORT::WriteFile(run.Setup.File("LICENSE.TXT"),
                                     std::string(reinterpret_cast<const char *>(licence), sizeof(licence) - 2)));
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.Text(IDC_WIZARD_DESCRIPTION), "Notizb\xfc" "cher f\xfcr alle \x96 Demo Notes keeps your notes at hand.");
  run.Shot("install-unicode-1-welcome.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), LICENSE);
  // $PROGRAM became the product name and version, and the wide text is shown converted to single
  // bytes.
  EXPECT_EQ(run.Text(IDC_LICENSE_TEXT), "Lizenz f\xfcr Demo Notes 1.00 \x82Notizen\x91\r\n\x80 0,00");
  run.Shot("install-unicode-2-licence.png");
  EXPECT_EQ(CancelRun(run), 0);
}

// Escape asks the cancel question wherever the page put the focus, the licence text included; Yes stays.
TEST(Install, EscapeAsksBeforeCancellingOnEveryPage) {
  INSTALLRUN run(DEMOCFG);
  ASSERT_TRUE(run.Start());
  // Only the first two pages: the loop ends on the folder page, which the last check expects.
  for (const char *page : {"Welcome to Demo Notes 1.00", LICENSE}) {
    ASSERT_EQ(run.Heading(), page);
    // The licence page gives the focus to the licence text; the test proves that Escape there
    // still reaches the wizard.
    if (run.Heading() == LICENSE) {
      ASSERT_TRUE(UIDRIVER::Activate(run.Wizard));
      EXPECT_EQ(UIDRIVER::FocusedControl(run.Wizard), Control(run.Wizard, IDC_LICENSE_TEXT));
    }
    UIDRIVER::PressKey(run.Wizard, VK_ESCAPE);
    HWND question = UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT);
    ASSERT_TRUE(question) << page;
    // Yes keeps the run going; the box's text is returned by AnswerMessageBox and checked by its
    // prefix.
    EXPECT_EQ(UIDRIVER::AnswerMessageBox(question, IDYES).rfind("Setup is not complete yet.", 0), 0u);
    ASSERT_TRUE(UIDRIVER::WaitForClose(question, TIMEOUT));
    // Waits until the wizard handles input again before the heading is read and the next page is
    // requested.
    UIDRIVER::WaitForIdle(run.Wizard, TIMEOUT);
    EXPECT_EQ(run.Heading(), page);
    if (run.Heading() == LICENSE)
      run.Accept();
    else
      run.Press(IDC_WIZARD_NEXT);
  }
  ASSERT_EQ(run.Heading(), "Installation Folder");
  EXPECT_EQ(CancelRun(run), 0);
}

std::string QorCfg(const char *version) {
  // With no version given, the configuration has no AppVersion line at all.
  return std::string("AppName=qor\r\nIniKey=OrLixTestQor\r\nInstallPath=*C:\\\\QOR\r\n") +
         (version ? std::string("AppVersion=") + version + "\r\n" : std::string());
}

struct HOOKCASE {
  const char *Version;
  // True runs with the test hook library as SETUPHOOK.dll.
  bool Library;
  const char *Chosen; // the choice's trace, NULL: no built-in hook chosen
};

class BuiltInHooks : public ::testing::TestWithParam<HOOKCASE> {};

TEST_P(BuiltInHooks, AppVersionChoosesTheHookAndALibraryKeepsItsOwn) {
  // An install to an absolute folder under a product named "qor"; only AppVersion and the hook
  // library vary.
  INSTALLRUN run(QorCfg(GetParam().Version), GetParam().Library);
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(CancelRun(run), 0);
  std::string trace = run.Trace();
  // With a choice expected, the log must name it and the built-in hook must have received its
  // first call.
  if (GetParam().Chosen) {
    EXPECT_NE(trace.find(GetParam().Chosen), std::string::npos) << trace;
    EXPECT_NE(trace.find("SETUP::NewSetupHookQOR 0 0 "), std::string::npos);
  } else {
    // With a library present no choice is made at all, and the library's own hook is called
    // instead.
    EXPECT_EQ(trace.find("SETUP::ChooseInstallHook"), std::string::npos);
    EXPECT_NE(run.Hooks().find("NewSetupHook 0 0\n"), std::string::npos);
  }
}

// 4.7 and a missing version give the version 4 hook; 5.59 gives version 5 while 5.6 gives version
// 6; a hook library overrides all of them.
INSTANTIATE_TEST_SUITE_P(Versions, BuiltInHooks,
                         ::testing::Values(HOOKCASE{"4.7", false, "SETUP::ChooseInstallHook qor 4.7: version 4 hook"},
                                           HOOKCASE{"5.59", false, "SETUP::ChooseInstallHook qor 5.59: version 5 hook"},
                                           HOOKCASE{"5.6", false, "SETUP::ChooseInstallHook qor 5.6: version 6 hook"},
                                           HOOKCASE{nullptr, false, "SETUP::ChooseInstallHook qor : version 4 hook"},
                                           HOOKCASE{"5.6", true, nullptr}));

// A registry value for the length of a test.
class TESTVALUE {
public:
  // A null name sets the key's default value. If creating the key fails nothing is written and no
  // error is reported.
  TESTVALUE(HKEY root, const std::string &key, const char *name, const std::string &value) : Root(root), Key(key) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) == 0) {
      RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
      RegCloseKey(handle);
    }
  }
  // Deletes the whole key, not just the value, so key must be one that only the test uses;
  // RegDeleteKeyA fails on a key that has subkeys.
  ~TESTVALUE() { RegDeleteKeyA(Root, Key.c_str()); }
  TESTVALUE(const TESTVALUE &) = delete;
  TESTVALUE &operator=(const TESTVALUE &) = delete;

private:
  HKEY Root;
  std::string Key;
};

// The App Paths entry whose default value gives the application manager's file.
const char APPMANAGER[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe";

TEST(Install, HandheldPackageWithoutTheApplicationManagerStops) {
  // No App Paths entry is created here, so the manager cannot be found.
  INSTALLRUN run(std::string(DEMOCFG) + "ActiveSyncInstall=1\r\n");
  // Run starts Setup and waits for it; the stop shows only in the message box.
  EXPECT_EQ(run.Setup.Run("/NOASSERT"), 0);
  ASSERT_EQ(run.Setup.Boxes().size(), 1u);
  EXPECT_NE(run.Setup.Boxes()[0].find("(CEAppMgr.exe)"), std::string::npos) << run.Setup.Boxes()[0];
}

TEST(Install, HandheldPackageInstallsBesideTheApplicationManager) {
  TESTSUPPORT::TEMPFOLDER manager;
  CopyFileA((TESTSUPPORT::Env("ORLIX_TOOLS_DIR") + "\\standin.exe").c_str(), manager.File("CEAppMgr.exe").c_str(),
            FALSE);
  // Declared before run so the value stays registered until the Setup process has ended in
  // ~INSTALLRUN.
  TESTVALUE registered(HKEY_LOCAL_MACHINE, APPMANAGER, nullptr, manager.File("CEAppMgr.exe"));
  INSTALLRUN run(std::string(DEMOCFG) + "ActiveSyncInstall=1\r\n");
  ASSERT_TRUE(run.Start());
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), LICENSE);
  // After the licence comes the copy, with no folder page.
  ASSERT_EQ(run.Accept(), "Installing") << "the folder page is not shown";
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "More From the Makers of Demo Notes") << "the program group page is not shown";
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Setup Complete");
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_CANCEL));
  EXPECT_EQ(run.Finish(), 0);
  // The install goes into a folder of the product's name beside the registered manager.
  EXPECT_NE(run.Hooks().find("SetupHook 2 " + manager.Path() + "\\Demo Notes\n"), std::string::npos) << run.Hooks();
  EXPECT_TRUE(TESTSUPPORT::FileExists(manager.Path() + "\\Demo Notes\\docs\\guide.txt"));
}

TEST(Install, ProductKeyWithABackslashStops) {
  std::string cfg = DEMOCFG;
  // 25 is the length of "IniKey=OrLixTestDemoNotes"; the new key has a backslash in it.
  cfg.replace(cfg.find("IniKey=OrLixTestDemoNotes"), 25, "IniKey=Other\\\\Key");
  INSTALLRUN run(cfg);
  EXPECT_EQ(run.Setup.Run("/NOASSERT"), 0);
  ASSERT_EQ(run.Setup.Boxes().size(), 1u);
  // The box names the key at fault.
  EXPECT_NE(run.Setup.Boxes()[0].find("(IniKey)"), std::string::npos) << run.Setup.Boxes()[0];
  // Setup stops before the hook library is called for the start of the install.
  EXPECT_EQ(run.Hooks().find("SetupHook 1"), std::string::npos);
}

struct EARLIERCASE {
  const char *Name;
  // The DisplayVersion written into the earlier record.
  const char *Installed;
  // The AppVersion of the configuration being installed.
  const char *Installing;
  int Checked;
  bool Repair;
  bool Update;
};

class EarlierInstallation : public ::testing::TestWithParam<EARLIERCASE> {};

// Versions are compared part by part as numbers: 1.9 is older than 1.10.
TEST_P(EarlierInstallation, OffersRepairOrUpdateAndKeepsItsFolder) {
  TESTSUPPORT::TEMPFOLDER folder;
  std::string cfg = DEMOCFG;
  cfg.replace(cfg.find("AppVersion=1.00"), 15, std::string("AppVersion=") + GetParam().Installing);
  INSTALLRUN run(cfg);
  // An earlier install's record pointing at an empty temporary folder, so Setup takes it as
  // installed there.
  run.WriteRecord({{"UninstallPath", folder.Path()}, {"DisplayVersion", GetParam().Installed}});
  ASSERT_TRUE(run.Start());
  EXPECT_TRUE(Checked(run.Wizard, GetParam().Checked));
  EXPECT_EQ(Enabled(run.Wizard, IDC_WELCOME_REPAIR), GetParam().Repair);
  EXPECT_EQ(Enabled(run.Wizard, IDC_WELCOME_UPDATE), GetParam().Update);
  // A repair keeps the licence the user accepted before.
  if (GetParam().Checked == IDC_WELCOME_REPAIR) {
    ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Installation Folder");
  } else {
    ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), LICENSE);
    ASSERT_EQ(run.Accept(), "Installation Folder");
  }
  EXPECT_EQ(run.Text(IDC_DIRECTORY_FOLDER), folder.Path());
  // Only a new installation lets the folder be changed; repair and update keep the earlier folder.
  EXPECT_EQ(Enabled(run.Wizard, IDC_DIRECTORY_FOLDER), GetParam().Checked == IDC_WELCOME_NEW);
  EXPECT_EQ(CancelRun(run), 0);
}

// "same" checks repair with update disabled; "older" checks update with repair disabled; a newer
// installed version leaves new checked and both other choices enabled.
INSTANTIATE_TEST_SUITE_P(Versions, EarlierInstallation,
                         ::testing::Values(EARLIERCASE{"same", "1.10", "1.10", IDC_WELCOME_REPAIR, true, false},
                                           EARLIERCASE{"older", "1.9", "1.10", IDC_WELCOME_UPDATE, false, true},
                                           EARLIERCASE{"newer", "1.10", "1.9", IDC_WELCOME_NEW, true, true}),
                         TESTSUPPORT::CASENAME());

// A folder the user keeps files in is not taken as the target itself: the product gets a folder in it.
TEST(Install, ChosenFolderWithFilesGetsAFolderOfTheProductsName) {
  TESTSUPPORT::TEMPFOLDER own;
  TESTSUPPORT::WriteFile(own.File("mine.txt"), "the user's own file");
  INSTALLRUN run(DEMOCFG);
  ASSERT_TRUE(run.Start());
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), LICENSE);
  ASSERT_EQ(run.Accept(), "Installation Folder");
  // The folder holds a file, so the copy goes into a folder of the product's name inside it.
  EXPECT_EQ(InstalledFolder(run, own.Path().c_str()), own.Path() + "\\Demo Notes");
  EXPECT_TRUE(TESTSUPPORT::FileExists(own.Path() + "\\Demo Notes\\readme.txt"));
  EXPECT_EQ(ReadFile(own.File("mine.txt")), "the user's own file");
  EXPECT_EQ(CancelRun(run), 0);
}

struct DELETECASE {
  const char *Name;
  // True when the run goes through to the last page; false when it is cancelled on the welcome
  // page.
  bool Finish;
  // Whether the relative name inside the target is expected to be gone.
  bool Deleted;
};

class DeleteAfterExtract : public ::testing::TestWithParam<DELETECASE> {};

// Only a completed install deletes, and only names inside the target folder.
TEST_P(DeleteAfterExtract, DeletesOnlyWhatACompletedRunPutThere) {
  TESTSUPPORT::TEMPFOLDER outer;
  std::string target = outer.File("target");
  CreateDirectoryA(target.c_str(), nullptr);
  // Three files: one for a relative name, one outside the target, one for an absolute name inside
  // it.
  for (const char *name : {"target\\a.txt", "outside.txt", "target\\b.txt"})
    TESTSUPPORT::WriteFile(outer.File(name), "x");
  // Three names: a relative one, one that climbs out with "..", and an absolute path to a file in
  // the target. NoFinalPopup suppresses the closing box.
  INSTALLRUN run(std::string(DEMOCFG) + "DeleteAfterExtract=a.txt|..\\\\outside.txt|" + outer.File("target") +
                 "\\\\b.txt\r\nNoFinalPopup=1\r\n");
  // An earlier record with the same version makes this run a repair into target, so no licence
  // page shows.
  run.WriteRecord({{"UninstallPath", target}, {"DisplayVersion", "1.00"}});
  ASSERT_TRUE(run.Start());
  if (GetParam().Finish) {
    ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Installation Folder");
    ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Installing");
    ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), STARTMENU);
    EXPECT_TRUE(Checked(run.Wizard, IDC_STARTMENU_NONE)) << "a repair makes no group by default";
    ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "More From the Makers of Demo Notes");
    ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Setup Complete");
    ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_CANCEL));
    EXPECT_EQ(run.Finish(), 0);
    EXPECT_TRUE(run.Setup.Boxes().empty()) << "NoFinalPopup";
  } else {
    EXPECT_EQ(CancelRun(run), 0);
  }
  // Only the relative name is deleted, and only after a completed run; the name with ".." and the
  // absolute one stay in both endings.
  EXPECT_EQ(TESTSUPPORT::FileExists(outer.File("target\\a.txt")), !GetParam().Deleted);
  EXPECT_TRUE(TESTSUPPORT::FileExists(outer.File("outside.txt")));
  EXPECT_TRUE(TESTSUPPORT::FileExists(outer.File("target\\b.txt")));
}

INSTANTIATE_TEST_SUITE_P(Endings, DeleteAfterExtract,
                         ::testing::Values(DELETECASE{"finished", true, true}, DELETECASE{"cancelled", false, false}),
                         TESTSUPPORT::CASENAME());

std::string Yesterday() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME time;
  SystemTimeToFileTime(&now, &time);
  ULARGE_INTEGER value = {{time.dwLowDateTime, time.dwHighDateTime}};
  // A file time counts 100-nanosecond units: 24 * 3600 * 10,000,000 = 864,000,000,000 is one day.
  value.QuadPart -= 24ULL * 3600 * 10000000;
  time = {value.LowPart, value.HighPart};
  FileTimeToSystemTime(&time, &now);
  char text[16];
  // Gives "YYYY-MM-DD" with zero padding; 16 bytes hold its 10 characters and the terminator.
  snprintf(text, sizeof(text), "%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
  return text;
}

struct WARNINGCASE {
  const char *Name;
  // Joined to the message with a literal backslash and "n", which the configuration reads as a
  // line break.
  std::string Condition; // the first line of the warning, empty for none
  const char *Shown;     // NULL: no warning
};

class WelcomeWarning : public ::testing::TestWithParam<WARNINGCASE> {};

// The warning shows before the wizard, titled with the product's name.
TEST_P(WelcomeWarning, DateConditionDecides) {
  // The "\\n" puts a two-character backslash-n into the file, making the condition the first line
  // of the warning.
  std::string warning = GetParam().Condition.empty() ? "Beta version" : GetParam().Condition + "\\nBeta version";
  INSTALLRUN run(std::string(DEMOCFG) + "WelcomeWarning=" + warning + "\r\n");
  // Started without Start, so the first window, box or wizard, is found by process below.
  ASSERT_TRUE(run.Setup.Start("/NOASSERT"));
  HWND first = UIDRIVER::WaitForWindow(nullptr, "#32770", run.Setup.ProcessId(), TIMEOUT);
  ASSERT_TRUE(first);
  // A message box is a dialog with text and a control of id 0xFFFF; the wizard, also a dialog,
  // lacks one of the two.
  bool box = UIDRIVER::MessageBoxText(first) != "" && GetDlgItem(first, 0xFFFF);
  EXPECT_EQ(box, GetParam().Shown != nullptr);
  if (box) {
    EXPECT_EQ(GetText(first), "Demo Notes");
    EXPECT_EQ(UIDRIVER::MessageBoxText(first), GetParam().Shown);
    UIDRIVER::AnswerMessageBox(first, IDOK);
    UIDRIVER::WaitForClose(first, TIMEOUT);
    // The wizard only shows after the box is answered, so it is looked for again.
    run.Wizard = UIDRIVER::WaitForWindow(nullptr, "#32770", run.Setup.ProcessId(), TIMEOUT);
  } else {
    run.Wizard = first;
  }
  ASSERT_TRUE(run.Wizard);
  // Without Start, Log stays empty, so this test never reads the trace.
  UIDRIVER::WaitForIdle(run.Wizard, TIMEOUT);
  EXPECT_EQ(CancelRun(run), 0);
}

// Yesterday() is called when the cases are built, before any test runs. A date before yesterday
// hides the warning; the lower-case key also works, as the shown text has no condition line.
INSTANTIATE_TEST_SUITE_P(Conditions, WelcomeWarning,
                         ::testing::Values(WARNINGCASE{"none", "", "Beta version"},
                                           WARNINGCASE{"until_yesterday", "ShowOnly=<" + Yesterday(), nullptr},
                                           WARNINGCASE{"after_yesterday", "showonly=>" + Yesterday(), "Beta version"}),
                         TESTSUPPORT::CASENAME());

struct DAOCASE {
  const char *Name;
  bool Registered;
  bool Wizard;
};

class DaoCheck : public ::testing::TestWithParam<DAOCASE> {};

// Wine reports Windows XP to setup.exe: DAO 3.6 is looked for where "Shared Tools" says it is.
TEST_P(DaoCheck, OnWindowsXpTheLibraryIsRequired) {
  // Read by the platform layer the existing comment names, not by Setup; makes Setup see Windows
  // XP for this test only.
  TESTVALUE xp(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\setup.exe", "Version", "winxp");
  TESTSUPPORT::TEMPFOLDER dao;
  // Any existing file serves: the test hook library is copied under the name Setup looks for.
  CopyFileA((TESTSUPPORT::Env("ORLIX_TOOLS_DIR") + "\\testhook.dll").c_str(), dao.File("dao360.dll").c_str(), FALSE);
  // Held in a pointer so the registry value exists only in the registered case and is removed at
  // the end.
  std::unique_ptr<TESTVALUE> path;
  if (GetParam().Registered)
    path = std::make_unique<TESTVALUE>(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Shared Tools\\dao360.dll", "Path",
                                       dao.File("dao360.dll"));
  // Two libraries in the list; the failure message names only DAO 3.6.
  INSTALLRUN run(std::string(DEMOCFG) + "CheckDll=other|dao360\r\n");
  if (GetParam().Wizard) {
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(CancelRun(run), 0);
    // The registered case ends here; the missing case below must stop before any wizard.
    return;
  }
  EXPECT_EQ(run.Setup.Run("/NOASSERT"), 0);
  ASSERT_EQ(run.Setup.Boxes().size(), 1u);
  EXPECT_NE(run.Setup.Boxes()[0].find("DAO 3.6"), std::string::npos) << run.Setup.Boxes()[0];
}

// With the path unregistered Setup stops with a box; with it registered the wizard shows.
INSTANTIATE_TEST_SUITE_P(Libraries, DaoCheck,
                         ::testing::Values(DAOCASE{"missing", false, false}, DAOCASE{"registered", true, true}),
                         TESTSUPPORT::CASENAME());

} // namespace

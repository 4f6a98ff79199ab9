// The install road of the real setup.exe, driven from outside: the session's checks, the pages that change
// nothing on disk, the hook events and the languages.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "lang/resource_ids.h"
#include "tests/e2e/setuprun.h"
#include "tools/uidriver/uidriver.h"

namespace {

using TESTSUPPORT::ReadFile;
using UIDRIVER::Control;
using UIDRIVER::GetText;

const int TIMEOUT = 15000;

const char DEMOCFG[] = "AppName=Demo Notes\r\n"
                       "AppVersion=1.00\r\n"
                       "IniKey=OrLixTestDemoNotes\r\n"
                       "InstallPath=OrLix\\\\Demo Notes\r\n"
                       "IdIcon=101\r\n"
                       "WelcomeMsg=Demo Notes keeps your notes at hand.\r\nmore\r\n"
                       "WelcomeMsg.de=Demo Notes h\xe4lt Ihre Notizen griffbereit.\r\n"
                       "Advertise=advert.cfg\r\n"
                       "FinishMsg=Demo Notes is ready.\r\n"
                       "FinishMsg.de=Demo Notes ist bereit.\r\n";
const char ADVERT[] = "Product=Demo Sketch\r\n"
                      "Url=https://www.example.com/sketch\r\n"
                      "Teaser1.de=Danke, dass Sie Demo Notes gew\xe4hlt haben\r\n"
                      "Description=Demo Sketch turns your notes into drawings.\r\n";

std::string Screenshot(const char *name) { return TESTSUPPORT::Env("ORLIX_SCREENSHOT_DIR") + "\\" + name; }

// A distribution folder with setup.cfg (and the advertisement), the test hook library as SETUPHOOK.dll
// when hooked, and the wizard once it shows.
class INSTALLRUN {
public:
  INSTALLRUN(const std::string &cfg, bool hooked = true) : Setup({"english", "german"}) {
    TESTSUPPORT::WriteFile(Setup.File("setup.cfg"), cfg);
    TESTSUPPORT::WriteFile(Setup.File("advert.cfg"), ADVERT);
    if (hooked)
      Setup.AddTool("testhook.dll", "SETUPHOOK.dll");
  }
  bool Start(const std::string &arguments = "") {
    Log = Setup.File("run.log");
    if (!Setup.Start(arguments + " /NOASSERT /LOGIT:" + Log))
      return false;
    Wizard = UIDRIVER::WaitForWindow(nullptr, "#32770", Setup.ProcessId(), TIMEOUT);
    return Wizard && !UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, "", TIMEOUT).empty() &&
           UIDRIVER::WaitForIdle(Wizard, TIMEOUT);
  }
  std::string Heading() const { return GetText(Control(Wizard, IDC_WIZARD_HEADING)); }
  std::string Text(int id) const { return GetText(Control(Wizard, id)); }
  // A control of the page: page and wizard share some ids (101 is also the wizard's lower line).
  std::string PageText(int id) const {
    for (const UIDRIVER::CONTROLINFO &control : UIDRIVER::ListControls(Wizard))
      if (control.Class == "#32770" && control.Visible)
        return GetText(Control(control.Handle, id));
    return std::string();
  }
  // Clicks a wizard button and returns the next page's heading.
  std::string Press(int id) {
    std::string before = Heading();
    EXPECT_TRUE(UIDRIVER::WaitForEnabled(Wizard, id, TIMEOUT));
    EXPECT_TRUE(UIDRIVER::Click(Wizard, id));
    UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, before, TIMEOUT);
    UIDRIVER::WaitForIdle(Wizard, TIMEOUT);
    return Heading();
  }
  void Shot(const char *name) { EXPECT_TRUE(UIDRIVER::SaveScreenshot(Wizard, Screenshot(name).c_str())); }
  // Finishes the run: its exit code; the boxes it showed are in Setup.Boxes().
  int Finish() { return Setup.Wait(TIMEOUT * 2); }
  // The hook library's record, one line per call.
  std::string Hooks() const {
    std::string calls = ReadFile(Setup.File("hookcalls.log"));
    calls.erase(std::remove(calls.begin(), calls.end(), '\r'), calls.end());
    return calls;
  }
  std::string Trace() const { return ReadFile(Log); }

  SETUPRUN Setup;
  HWND Wizard = nullptr;
  std::string Log;
};

// The Program Files folder the session starts from.
std::string ProgramFiles() {
  char folder[MAX_PATH] = "";
  DWORD size = sizeof(folder);
  RegGetValueA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", RRF_RT_REG_SZ,
               nullptr, folder, &size);
  std::string text = folder;
  return text.empty() || text.back() == '\\' ? text : text + "\\";
}

TEST(Install, WithoutSetupCfgShowsTheErrorAndNoWizard) {
  SETUPRUN setup;
  EXPECT_EQ(setup.Run("/NOASSERT"), 0);
  ASSERT_EQ(setup.Boxes().size(), 1u);
  EXPECT_EQ(setup.Boxes()[0].rfind("OrLix Setup|Setup cannot find its configuration file setup.cfg.", 0), 0u)
      << setup.Boxes()[0];
}

TEST(Install, DemoRunsFromWelcomeToFinish) {
  INSTALLRUN run(DEMOCFG);
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(GetText(run.Wizard), "Demo Notes Setup");
  EXPECT_EQ(run.Heading(), "Welcome to Demo Notes 1.00");
  EXPECT_EQ(run.Text(IDC_WIZARD_DESCRIPTION), "Demo Notes keeps your notes at hand.");
  EXPECT_TRUE(IsWindowEnabled(Control(run.Wizard, IDC_WELCOME_NEW)));
  EXPECT_FALSE(IsWindowEnabled(Control(run.Wizard, IDC_WELCOME_REPAIR)));
  EXPECT_FALSE(IsWindowEnabled(Control(run.Wizard, IDC_WELCOME_UPDATE)));
  run.Shot("install-english-1-welcome.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Installation Folder");
  EXPECT_EQ(run.Text(IDC_DIRECTORY_FOLDER), ProgramFiles() + "OrLix\\Demo Notes");
  run.Shot("install-english-2-folder.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "More From the Makers of Demo Notes");
  EXPECT_EQ(run.Text(IDC_WIZARD_DESCRIPTION), "You may also like Demo Sketch.");
  EXPECT_EQ(run.Text(IDC_ADVERTISE_TEASER1), "Thank you for installing Demo Notes");
  EXPECT_EQ(run.Text(IDC_ADVERTISE_TEASER2), "Have a look at Demo Sketch");
  EXPECT_EQ(run.PageText(IDC_ADVERTISE_URL), "https://www.example.com/sketch");
  run.Shot("install-english-3-advert.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Setup Complete");
  EXPECT_EQ(run.Text(IDC_WIZARD_DESCRIPTION), "Demo Notes has been installed on your computer.");
  EXPECT_EQ(run.Text(IDC_FINISH_TEXT), "Demo Notes is ready.");
  run.Shot("install-english-4-finish.png");
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_CANCEL));
  EXPECT_EQ(run.Finish(), 0);
  ASSERT_EQ(run.Setup.Boxes().size(), 1u);
  EXPECT_EQ(run.Setup.Boxes()[0], "OrLix Setup Demo Notes|Demo Notes has been installed successfully.");
  std::string pages;
  for (int step = 1; step <= 7; step++)
    pages += "NewSetupHook 5 " + std::to_string(step) + "\nNewSetupHook 6 " + std::to_string(step) + "\n";
  EXPECT_EQ(run.Hooks(), "SetupHook 1 <null>\nNewSetupHook 0 0\nNewSetupHook 1 9\n" + pages + "SetupHook 2 " +
                             ProgramFiles() + "OrLix\\Demo Notes\nNewSetupHook 2 1\nNewSetupHook 13 1\n");
}

TEST(Install, CancelWithNoEndsWithoutTheClosingMessage) {
  INSTALLRUN run(DEMOCFG);
  ASSERT_TRUE(run.Start());
  UIDRIVER::PressKey(run.Wizard, VK_ESCAPE);
  HWND question = UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT);
  ASSERT_TRUE(question);
  EXPECT_EQ(GetText(question), "Demo Notes Setup");
  UIDRIVER::AnswerMessageBox(question, IDNO);
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_TRUE(run.Setup.Boxes().empty());
  std::string hooks = run.Hooks();
  EXPECT_NE(hooks.find("NewSetupHook 2 0\n"), std::string::npos) << hooks;
  EXPECT_EQ(hooks.find("\nSetupHook 2 "), std::string::npos) << hooks;
  EXPECT_EQ(hooks.find("NewSetupHook 13"), std::string::npos) << hooks;
}

TEST(Install, GermanModuleAndLanguageKeys) {
  INSTALLRUN run(DEMOCFG);
  ASSERT_TRUE(run.Start("/LANG:GER"));
  EXPECT_EQ(GetText(run.Wizard), "Demo Notes Installation");
  EXPECT_EQ(run.Heading(), "Willkommen bei Demo Notes 1.00");
  EXPECT_EQ(run.Text(IDC_WIZARD_DESCRIPTION), "Demo Notes h\xe4lt Ihre Notizen griffbereit.");
  run.Shot("install-german-1-welcome.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Zielordner");
  run.Shot("install-german-2-folder.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Mehr von den Machern von Demo Notes");
  EXPECT_EQ(run.Text(IDC_ADVERTISE_TEASER1), "Danke, dass Sie Demo Notes gew\xe4hlt haben");
  run.Shot("install-german-3-advert.png");
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Installation abgeschlossen");
  EXPECT_EQ(run.Text(IDC_FINISH_TEXT), "Demo Notes ist bereit.");
  EXPECT_EQ(run.Text(IDC_WIZARD_CANCEL), "&Fertig stellen");
  run.Shot("install-german-4-finish.png");
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_CANCEL));
  EXPECT_EQ(run.Finish(), 0);
  ASSERT_EQ(run.Setup.Boxes().size(), 1u);
  EXPECT_EQ(run.Setup.Boxes()[0], "OrLix Installation Demo Notes|Demo Notes wurde erfolgreich installiert.");
}

// Types folder into the directory page, leaves it with button and comes back to read what it holds.
std::string FolderAfter(INSTALLRUN &run, const char *folder, int button) {
  EXPECT_TRUE(UIDRIVER::TypeText(run.Wizard, IDC_DIRECTORY_FOLDER, folder));
  std::string heading = run.Press(button);
  run.Press(IDC_WIZARD_BACK == button ? IDC_WIZARD_NEXT : IDC_WIZARD_BACK);
  EXPECT_EQ(run.Heading(), "Installation Folder") << "came back from " << heading;
  return run.Text(IDC_DIRECTORY_FOLDER);
}

TEST(Install, DirectoryPageNormalisesTheFolder) {
  std::string cfg = DEMOCFG;
  cfg.replace(cfg.find("InstallPath="), 29, "InstallPath=*D:\\\\Tools\\\\Demo");
  INSTALLRUN run(cfg);
  ASSERT_TRUE(run.Start());
  ASSERT_EQ(run.Press(IDC_WIZARD_NEXT), "Installation Folder");
  EXPECT_EQ(run.Text(IDC_DIRECTORY_FOLDER), "D:\\Tools\\Demo");
  EXPECT_EQ(FolderAfter(run, "C:\\", IDC_WIZARD_NEXT), "C:\\Demo Notes");
  EXPECT_EQ(FolderAfter(run, "E:\\", IDC_WIZARD_BACK), "E:\\Demo Notes");
  // A relative folder keeps the page open with the focus on the field.
  ASSERT_TRUE(UIDRIVER::TypeText(run.Wizard, IDC_DIRECTORY_FOLDER, "Tools\\Demo"));
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_NEXT));
  HWND error = UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT);
  ASSERT_TRUE(error);
  EXPECT_EQ(UIDRIVER::MessageBoxText(error).rfind("Please enter the full path of a folder", 0), 0u);
  UIDRIVER::AnswerMessageBox(error, IDOK);
  ASSERT_TRUE(UIDRIVER::WaitForClose(error, TIMEOUT));
  ASSERT_TRUE(UIDRIVER::WaitForEnabled(run.Wizard, IDC_WIZARD_NEXT, TIMEOUT));
  EXPECT_EQ(run.Heading(), "Installation Folder");
  ASSERT_TRUE(UIDRIVER::Activate(run.Wizard));
  EXPECT_EQ(UIDRIVER::FocusedControl(run.Wizard), Control(run.Wizard, IDC_DIRECTORY_FOLDER));
  UIDRIVER::PressKey(run.Wizard, VK_ESCAPE);
  UIDRIVER::AnswerMessageBox(UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT), IDNO);
  EXPECT_EQ(run.Finish(), 0);
}

} // namespace

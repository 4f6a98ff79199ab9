// One product's whole life through the real setup.exe, driven as a person and the system's list of
// installed programs drive it: the install wizard from the distribution folder, then the command the
// uninstall record names, the relocated copy's feedback, scope and removal pages. Afterwards nothing the
// install put there is left, and nothing of the user's is gone.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <string>

#include "framework/os/owned.h"
#include "lang/resource_ids.h"
#include "tests/e2e/setuprun.h"
#include "tests/support/childprocess.h"
#include "tests/support/testproduct.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

namespace {

using TESTSUPPORT::Env;
using TESTSUPPORT::FileExists;
using TESTSUPPORT::FolderExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::ShellFolder;
using TESTSUPPORT::WriteFile;
using UIDRIVER::Control;
using UIDRIVER::GetText;

const int TIMEOUT = 20000;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), ::tolower);
  return text;
}

std::string ProcessImage(DWORD id) {
  OWNEDHANDLE process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  char path[MAX_PATH] = "";
  DWORD size = sizeof(path);
  if (process.IsValid())
    QueryFullProcessImageNameA(process.Get(), 0, path, &size);
  return path;
}

DWORD ProcessOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  return id;
}

// The product of this run and everything of it on the machine, taken away again when the test ends
// however it ended: a wizard still running, the group's window, the group, the desktop link, the record.
class PRODUCT {
public:
  PRODUCT()
      : Id(std::to_string(GetCurrentProcessId())), Key("OrLixChainTest" + Id), Name("Chain Notes " + Id),
        Setup({"english", "german"}), Temp("TEMP", Temps.Path()), Tmp("TMP", Temps.Path()) {
    Target = Places.File("Chain Notes");
    GroupFolder = ShellFolder(CSIDL_PROGRAMS) + "\\" + Name;
    Desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Read Me " + Id + ".lnk";
    CopyFileA((Env("ORLIX_COPYFIXTURES") + "\\nested\\setup.fil").c_str(), Setup.File("setup.fil").c_str(), FALSE);
    WriteFile(Setup.File("setup.cfg"), "AppName=Chain Notes\r\nAppVersion=1.00\r\nIniKey=" + Key +
                                           "\r\nStartmenuName=" + Name + "\r\nStartmenuOpts=Read Me " + Id +
                                           ";*readme.txt|Home page;https://orlix.example/notes\r\n"
                                           "StartmenuUninstall=1\r\nDesktopIcon=2\r\n"
                                           "CopyToDest=setup.exe|setupenglish.dll|setupgerman.dll\r\n");
  }
  ~PRODUCT() {
    if (Remover.IsValid() && WaitForSingleObject(Remover.Get(), 0) == WAIT_TIMEOUT)
      TerminateProcess(Remover.Get(), 1);
    if (GroupWindow) {
      UIDRIVER::CloseWindow(GroupWindow);
      UIDRIVER::WaitForClose(GroupWindow, TIMEOUT);
    }
    TESTSUPPORT::RemoveTree(GroupFolder);
    DeleteFileA(Desktop.c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, (TESTSUPPORT::UNINSTALLKEYS + Key).c_str());
  }
  PRODUCT(const PRODUCT &) = delete;
  PRODUCT &operator=(const PRODUCT &) = delete;

  std::string Record(const char *name) const {
    return TESTSUPPORT::RegistryText(HKEY_LOCAL_MACHINE, TESTSUPPORT::UNINSTALLKEYS + Key, name);
  }
  bool HasRecord() const { return TESTSUPPORT::KeyExists(HKEY_LOCAL_MACHINE, TESTSUPPORT::UNINSTALLKEYS + Key); }
  // Holds on to the relocated copy, so that the test can wait for its end or end it.
  void Follow(HWND wizard) { Remover.Reset(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, ProcessOf(wizard))); }
  bool RemoverEnded() const { return Remover.IsValid() && WaitForSingleObject(Remover.Get(), TIMEOUT) == WAIT_OBJECT_0; }

  std::string Id, Key, Name;
  SETUPRUN Setup;
  // The install's folder and, beside it, the user's things: a file and a folder with a file.
  TESTSUPPORT::TEMPFOLDER Places, Temps;
  TESTSUPPORT::ENVVAR Temp, Tmp;
  std::string Target, GroupFolder, Desktop;
  HWND GroupWindow = nullptr;

private:
  OWNEDHANDLE Remover;
};

std::string Heading(HWND wizard) { return GetText(Control(wizard, IDC_WIZARD_HEADING)); }

// Clicks a wizard button once it can be clicked: the next page's heading.
std::string Press(HWND wizard, int id) {
  std::string before = Heading(wizard);
  EXPECT_TRUE(UIDRIVER::WaitForEnabled(wizard, id, TIMEOUT));
  EXPECT_TRUE(UIDRIVER::Click(wizard, id));
  UIDRIVER::WaitForTextChange(wizard, IDC_WIZARD_HEADING, before, TIMEOUT);
  UIDRIVER::WaitForIdle(wizard, TIMEOUT);
  return Heading(wizard);
}

void Shot(HWND window, const char *name) {
  EXPECT_TRUE(UIDRIVER::SaveScreenshot(window, (Env("ORLIX_SCREENSHOT_DIR") + "\\" + name).c_str())) << name;
}

bool Checked(HWND wizard, int id) { return SendMessageA(Control(wizard, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The install wizard from welcome to finish, into product.Target, with the program group and the
// desktop shortcut.
void Install(PRODUCT &product) {
  ASSERT_TRUE(product.Setup.Start("/NOASSERT"));
  HWND wizard = UIDRIVER::WaitForWindow("Chain Notes Setup", "#32770", product.Setup.ProcessId(), TIMEOUT);
  ASSERT_TRUE(wizard);
  ASSERT_EQ(UIDRIVER::WaitForTextChange(wizard, IDC_WIZARD_HEADING, "", TIMEOUT), "Welcome to Chain Notes 1.00");
  UIDRIVER::WaitForIdle(wizard, TIMEOUT);
  Shot(wizard, "chain-install-1-welcome.png");
  ASSERT_EQ(Press(wizard, IDC_WIZARD_NEXT), "License Agreement");
  ASSERT_TRUE(UIDRIVER::SetCheck(wizard, IDC_LICENSE_AGREE, true));
  Shot(wizard, "chain-install-2-licence.png");
  ASSERT_EQ(Press(wizard, IDC_WIZARD_NEXT), "Installation Folder");
  ASSERT_TRUE(UIDRIVER::TypeText(wizard, IDC_DIRECTORY_FOLDER, product.Target.c_str()));
  Shot(wizard, "chain-install-3-folder.png");
  ASSERT_EQ(Press(wizard, IDC_WIZARD_NEXT), "Installing");
  ASSERT_TRUE(UIDRIVER::WaitForEnabled(wizard, IDC_WIZARD_NEXT, 120000));
  Shot(wizard, "chain-install-4-copy.png");
  ASSERT_EQ(Press(wizard, IDC_WIZARD_NEXT), "Start Menu and Desktop");
  EXPECT_TRUE(Checked(wizard, IDC_STARTMENU_USER));
  EXPECT_TRUE(Checked(wizard, IDC_STARTMENU_DESKTOP));
  Shot(wizard, "chain-install-5-startmenu.png");
  ASSERT_EQ(Press(wizard, IDC_WIZARD_NEXT), "Setup Complete");
  Shot(wizard, "chain-install-6-finish.png");
  ASSERT_TRUE(UIDRIVER::Click(wizard, IDC_WIZARD_CANCEL));
  // Wait answers the closing message.
  ASSERT_EQ(product.Setup.Wait(TIMEOUT), 0);
  ASSERT_EQ(product.Setup.Boxes().size(), 1u);
  // The shell shows the new group; a person leaves its window open.
  product.GroupWindow = UIDRIVER::WaitForWindow(product.Name.c_str(), "ExplorerWClass", 0, TIMEOUT);
  ASSERT_TRUE(product.GroupWindow) << "the install opens the program group";
}

// The command the record names, as the system's list runs it: the question, then the relocated copy's
// wizard through its three pages to the end.
void Uninstall(PRODUCT &product) {
  std::string command = product.Record("UninstallString");
  ASSERT_EQ(command, "\"" + product.Target + "\\Setup.exe\" -remove \"" + product.Key + "\"");
  TESTSUPPORT::CHILDPROCESS first;
  ASSERT_TRUE(first.Start(command, ShellFolder(CSIDL_SYSTEM)));
  HWND question = UIDRIVER::WaitForProcessMessageBox(first.Id(), TIMEOUT);
  ASSERT_TRUE(question);
  EXPECT_EQ(GetText(question), "Chain Notes Uninstall");
  EXPECT_EQ(UIDRIVER::MessageBoxText(question),
            "Do you really want to remove Chain Notes and all of its components from your computer?");
  Shot(question, "chain-uninstall-1-question.png");
  UIDRIVER::AnswerMessageBox(question, IDYES);
  ASSERT_EQ(first.Wait(TIMEOUT), 0);

  HWND wizard = UIDRIVER::WaitForWindow("Chain Notes Uninstall", "#32770", 0, TIMEOUT);
  ASSERT_TRUE(wizard);
  product.Follow(wizard);
  // The copy runs from a private folder of its own below TEMP.
  std::string image = Lower(ProcessImage(ProcessOf(wizard)));
  std::string temp = Lower(product.Temps.Path()) + "\\orlixuninstall-";
  EXPECT_EQ(image.rfind(temp, 0), 0u) << image;
  EXPECT_EQ(image.substr(image.rfind('\\')), "\\setup.exe") << image;
  ASSERT_EQ(UIDRIVER::WaitForTextChange(wizard, IDC_WIZARD_HEADING, "", TIMEOUT), "Feedback");
  UIDRIVER::WaitForIdle(wizard, TIMEOUT);
  Shot(wizard, "chain-uninstall-2-feedback.png");
  ASSERT_EQ(Press(wizard, IDC_WIZARD_NEXT), "Remove the Program");
  EXPECT_TRUE(Checked(wizard, IDC_REMOVEMODE_PROGRAM));
  Shot(wizard, "chain-uninstall-3-scope.png");
  ASSERT_TRUE(UIDRIVER::Click(wizard, IDC_WIZARD_NEXT));
  ASSERT_NE(UIDRIVER::WaitForTextChange(wizard, IDC_WIZARD_HEADING, "Remove the Program", TIMEOUT),
            "Remove the Program");
  ASSERT_TRUE(UIDRIVER::WaitForEnabled(wizard, IDC_WIZARD_CANCEL, 60000));
  EXPECT_EQ(Heading(wizard), "Uninstall Complete");
  Shot(wizard, "chain-uninstall-4-removed.png");
  ASSERT_TRUE(UIDRIVER::Click(wizard, IDC_WIZARD_CANCEL));
  ASSERT_TRUE(product.RemoverEnded());
}

TEST(UninstallChain, TheRecordsCommandRemovesWhatTheInstallPutThereAndNothingElse) {
  PRODUCT product;
  WriteFile(product.Places.File("outside.txt"), "the user's");
  CreateDirectoryA(product.Places.File("My Notes").c_str(), nullptr);
  WriteFile(product.Places.File("My Notes\\mine.txt"), "the user's");

  ASSERT_NO_FATAL_FAILURE(Install(product));
  for (const char *name : {"readme.txt", "docs\\guide.txt", "lib\\plugins\\spell.dll", "setup.exe",
                           "setupenglish.dll", "setupgerman.dll"})
    ASSERT_TRUE(FileExists(product.Target + "\\" + name)) << name;
  for (const std::string &name : {"Read Me " + product.Id + ".lnk", std::string("Uninstall Chain Notes.lnk"),
                                   std::string("Home page.url")})
    ASSERT_TRUE(FileExists(product.GroupFolder + "\\" + name)) << name;
  ASSERT_TRUE(FileExists(product.Desktop));

  ASSERT_NO_FATAL_FAILURE(Uninstall(product));
  // Everything of the product goes: its folder, its group although the group's window is still open, the
  // desktop link and the record, so the system's list forgets it.
  EXPECT_FALSE(FolderExists(product.Target));
  EXPECT_FALSE(FolderExists(product.GroupFolder));
  EXPECT_FALSE(FileExists(product.Desktop));
  EXPECT_FALSE(product.HasRecord());
  EXPECT_EQ(TESTSUPPORT::ConsoleOutput("uninstaller.exe --list").find(product.Name), std::string::npos);
  // Nothing of the user's.
  EXPECT_EQ(ReadFile(product.Places.File("outside.txt")), "the user's");
  EXPECT_EQ(ReadFile(product.Places.File("My Notes\\mine.txt")), "the user's");
}

} // namespace

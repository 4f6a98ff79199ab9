// The uninstall of the terminal-emulator product with the real setup.exe: with the wider scope its built-in
// hook offers the user's data folder for deletion on the removal page, only when the folder's last part
// names the product.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/os/registry.h"
#include "lang/resource_ids.h"
#include "tests/e2e/setuprun.h"
#include "tests/support/casename.h"
#include "tools/uidriver/uidriver.h"

namespace {

using TESTSUPPORT::FileExists;
using TESTSUPPORT::FolderExists;
using TESTSUPPORT::TEMPFOLDER;
using TESTSUPPORT::WriteFile;
using UIDRIVER::GetText;

const int TIMEOUT = 15000;
const char UNINSTALLBASE[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char DONE[] = "Uninstall Complete";

struct DATACASE {
  const char *Name;
  const char *Key;    // the product key the system's list passes, naming the hook's version
  bool Everything;    // the wider scope on the scope page
  const char *Folder; // the data folder's last part
  int Answer;         // 0: no question may come
};

// An installed QOR (its folder with the uninstaller and its uninstall entry) and the data folder its
// product settings key names; both keys go after the run.
class INSTALLEDQOR {
public:
  explicit INSTALLEDQOR(const DATACASE &c) : Key(c.Key), Data(Temp.File(c.Folder)) {
    CreateDirectoryA(Data.c_str(), nullptr);
    WriteFile(Data + "\\standard.cfg", "sessions");
    REGISTRY record(HKEY_LOCAL_MACHINE, UNINSTALLBASE, c.Key, REGISTRY_CREATE);
    record.Write("UninstallPath", Setup.Path().c_str());
    record.Write("AppName", "QOR");
    REGISTRY(HKEY_CURRENT_USER, "Software\\OrLix", c.Key, REGISTRY_CREATE).Write("%QORFILES%", Data.c_str());
  }
  ~INSTALLEDQOR() {
    REGISTRY(HKEY_LOCAL_MACHINE, UNINSTALLBASE, nullptr, REGISTRY_WRITE).DeleteKey(Key.c_str(), TRUE);
    REGISTRY(HKEY_CURRENT_USER, "Software\\OrLix", nullptr, REGISTRY_WRITE).DeleteKey(Key.c_str(), TRUE);
  }
  INSTALLEDQOR(const INSTALLEDQOR &) = delete;
  INSTALLEDQOR &operator=(const INSTALLEDQOR &) = delete;

  std::string Key;
  TEMPFOLDER Temp;
  std::string Data;
  SETUPRUN Setup;
};

// Waits until the wizard shows the page headed heading; the last heading seen.
std::string WaitForHeading(HWND wizard, const std::string &heading) {
  std::string shown = GetText(UIDRIVER::Control(wizard, IDC_WIZARD_HEADING));
  while (shown != heading) {
    std::string next = UIDRIVER::WaitForTextChange(wizard, IDC_WIZARD_HEADING, shown, TIMEOUT);
    if (next.empty() || next == shown)
      return shown;
    shown = next;
  }
  UIDRIVER::WaitForIdle(wizard, TIMEOUT);
  return shown;
}

class QorUninstall : public ::testing::TestWithParam<DATACASE> {};

} // namespace

TEST_P(QorUninstall, OffersTheDataFolderOnlyWhenItNamesTheProduct) {
  const DATACASE &c = GetParam();
  INSTALLEDQOR qor(c);
  ASSERT_TRUE(qor.Setup.Start(std::string("-remove ") + c.Key + " -final /NOASSERT"));
  HWND wizard = UIDRIVER::WaitForWindow("QOR Uninstall", "#32770", qor.Setup.ProcessId(), TIMEOUT);
  ASSERT_TRUE(wizard);
  ASSERT_EQ(WaitForHeading(wizard, "Feedback"), "Feedback");
  ASSERT_TRUE(UIDRIVER::Click(wizard, IDC_WIZARD_NEXT));
  ASSERT_EQ(WaitForHeading(wizard, "Remove the Program"), "Remove the Program");
  ASSERT_TRUE(!c.Everything || UIDRIVER::Click(wizard, IDC_REMOVEMODE_EVERYTHING));
  ASSERT_TRUE(UIDRIVER::Click(wizard, IDC_WIZARD_NEXT));
  if (c.Everything) {
    HWND confirmation = UIDRIVER::WaitForProcessMessageBox(qor.Setup.ProcessId(), TIMEOUT);
    UIDRIVER::AnswerMessageBox(confirmation, IDYES);
    ASSERT_TRUE(UIDRIVER::WaitForClose(confirmation, TIMEOUT));
  }
  if (c.Answer) {
    // The question holds the removal until it is answered.
    HWND question = UIDRIVER::WaitForProcessMessageBox(qor.Setup.ProcessId(), TIMEOUT);
    ASSERT_TRUE(question);
    EXPECT_EQ(GetText(question), "OrLix Uninstall");
    EXPECT_TRUE(UIDRIVER::SaveScreenshot(
        question, (TESTSUPPORT::Env("ORLIX_SCREENSHOT_DIR") + "\\qor-uninstall-datafolder.png").c_str()));
    EXPECT_EQ(UIDRIVER::AnswerMessageBox(question, c.Answer),
              "Do you also want to delete the data folder of QOR?\r\rThe folder " + qor.Data +
                  " holds your sessions, settings and scripts. Deleted files cannot be restored.");
  }
  // Without a question the removal runs through; a box nobody expected would hold it.
  EXPECT_EQ(WaitForHeading(wizard, DONE), DONE);
  EXPECT_TRUE(UIDRIVER::WaitForEnabled(wizard, IDC_WIZARD_CANCEL, TIMEOUT));
  EXPECT_TRUE(UIDRIVER::Click(wizard, IDC_WIZARD_CANCEL));
  EXPECT_EQ(qor.Setup.Wait(TIMEOUT), 0);
  EXPECT_TRUE(qor.Setup.Boxes().empty()) << qor.Setup.Boxes()[0];
  bool deleted = c.Answer == IDYES;
  EXPECT_EQ(FileExists(qor.Data + "\\standard.cfg"), !deleted);
  EXPECT_EQ(FolderExists(qor.Data), !deleted);
}

INSTANTIATE_TEST_SUITE_P(Scopes, QorUninstall,
                         ::testing::Values(DATACASE{"yes", "QOR6", true, "QOR6 Files", IDYES},
                                           DATACASE{"no", "QOR5", true, "My qor data", IDNO},
                                           DATACASE{"notnamed", "QOR6", true, "Sessions", 0},
                                           DATACASE{"programonly", "QOR6", false, "QOR6 Files", 0}),
                         TESTSUPPORT::CASENAME());

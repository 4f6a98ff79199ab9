// The licence page between two test pages and a final page, for the licence tests: "setup.cfg" of the
// current folder (when there is one) is the configuration, /TYPE:N the install type chosen before. The
// exit code is RunSteps' result.
#include <windows.h>

#include "framework/app/approot.h"
#include "framework/os/osys_win32.h"
#include "lang/resource_ids.h"
#include "setup/licencepage.h"
#include "setup/setupcfg.h"
#include "setup/setupdialog.h"
#include "tools/wizardrun/wizardrun_ids.h"

namespace {

const int FINALSTEP = 7;

int TextPage(SETUPDIALOGBOX *wizard, DATADIALOG *) { return wizard->RunPage(); }

int LicenceRunMain(int argc, char **argv, char **) {
  AppInit(argc > 0 ? argv[0] : "", "licencerun", "1.00", nullptr);
  SetupCfg.Load(SETUPCFG_FILENAME);
  STRING type = GetArgValue("TYPE:", 0);
  if (!type.IsNull())
    InstallTypeChoice = type;
  SETUPSTEP steps[] = {
      {1, IDS_WELCOME_HEADING, IDS_WELCOME_DESCRIPTION, IDD_TESTPAGE_BUSY, 0, TextPage, 0},
      {2, IDS_LICENSE_HEADING, IDS_LICENSE_DESCRIPTION, IDD_LICENSE, 0, LicensePage, 0},
      {3, IDS_DIRECTORY_HEADING, IDS_DIRECTORY_DESCRIPTION, IDD_TESTPAGE_BUSY, 0, TextPage, 0},
      {FINALSTEP, IDS_FINISH_HEADING, IDS_FINISH_DESCRIPTION, IDD_TESTPAGE_DONE, 0, TextPage, 0},
      {0, 0, 0, 0, 0, nullptr, 0},
  };
  SETUPDIALOGBOX wizard(OSYS::GetStringFromResource(IDS_MSGBOX_TITLE).Ptr(),
                        OSYS::GetStringFromResource(IDS_ASK_CANCEL).Ptr(), 0, -1);
  return wizard.RunSteps(steps, FINALSTEP);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return OrlixEntry(LicenceRunMain); }

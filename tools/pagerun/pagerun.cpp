// The wizard around one install page: the hook library, "setup.cfg" and the session state as setup sets
// them, and plain pages before and after it.
#include "tools/pagerun/pagerun.h"

#include <windows.h>

#include "framework/app/approot.h"
#include "framework/os/osys_win32.h"
#include "lang/resource_ids.h"
#include "setup/hooklibrary.h"
#include "setup/setupcfg.h"
#include "setup/setupstate.h"

namespace {

const int STEPSTART = 3;
const int STEPFINAL = 7;

// The pages around the page under test show the copy page's template with an empty status line.
int PlainPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  SetDlgItemTextA(page->Hwnd(), IDC_COPYPAGE_STATUS, "");
  return wizard->RunPage();
}

} // namespace

int RunPageWizard(int argc, char **argv, const SETUPSTEP &page) {
  AppInit(argc > 0 ? argv[0] : "", "setup", "1.00", nullptr);
  HOOKLIBRARY hooks(GetProgramDirectory());
  if (!SetupCfg.Load(SETUPCFG_FILENAME))
    return 2;
  ApplyLanguageSuffix(SetupCfg, OSYS::GetStringFromResource(IDS_CONFIG_LANGUAGE_SUFFIX).Ptr());
  InstallDir = GetArgValue("TARGET:", 0);
  InstallTypeChoice = GetArgValue("TYPE:", 0);
  CeAppMgrPath = GetArgValue("CEAPPMGR:", 0);
  SETUPSTEP steps[] = {
      {STEPSTART, IDS_DIRECTORY_HEADING, IDS_DIRECTORY_DESCRIPTION, IDD_COPYPAGE, 0, PlainPage, 0},
      page,
      {STEPFINAL, IDS_FINISH_HEADING, IDS_FINISH_DESCRIPTION, IDD_COPYPAGE, 0, PlainPage, 0},
      {0, 0, 0, 0, 0, nullptr, 0},
  };
  SETUPDIALOGBOX wizard(OSYS::GetStringFromResource(IDS_MSGBOX_TITLE).Ptr(),
                        OSYS::GetStringFromResource(IDS_ASK_CANCEL).Ptr(), 0, -1);
  wizard.fpStepHook = fpNewSetupHook;
  return wizard.RunSteps(steps, STEPFINAL);
}

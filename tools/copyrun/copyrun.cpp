// The copy page in a wizard of its own, for the copy engine's tests until the install session runs it:
// started as setup.exe in a distribution folder with "setup.cfg", it loads the hook library and the
// configuration as setup does and runs a start page, the copy page and a final page.
//
//   setup.exe /TARGET:FOLDER [switches of setup.exe]
//
// The exit code is the wizard's result: 1 finished, 0 cancelled.
#include <windows.h>

#include "framework/app/approot.h"
#include "framework/os/osys_win32.h"
#include "lang/resource_ids.h"
#include "setup/copypage.h"
#include "setup/hooklibrary.h"
#include "setup/setupcfg.h"
#include "setup/setupstate.h"

namespace {

const int STEPSTART = 3;
const int STEPCOPY = 4;
const int STEPFINAL = 7;

// The pages around the copy page show the copy page's template with an empty status line.
int PlainPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  SetDlgItemTextA(page->Hwnd(), IDC_COPYPAGE_STATUS, "");
  return wizard->RunPage();
}

int CopyRunMain(int argc, char **argv, char **) {
  AppInit(argc > 0 ? argv[0] : "", "setup", "1.00", nullptr);
  HOOKLIBRARY hooks(GetProgramDirectory());
  if (!SetupCfg.Load(SETUPCFG_FILENAME))
    return 2;
  ApplyLanguageSuffix(SetupCfg, OSYS::GetStringFromResource(IDS_CONFIG_LANGUAGE_SUFFIX).Ptr());
  InstallDir = GetArgValue("TARGET:", 0);
  SETUPSTEP steps[] = {
      {STEPSTART, IDS_DIRECTORY_HEADING, IDS_DIRECTORY_DESCRIPTION, IDD_COPYPAGE, 0, PlainPage, 0},
      {STEPCOPY, IDS_COPY_HEADING, IDS_COPY_DESCRIPTION, IDD_COPYPAGE, 0, CopyPage, 0},
      {STEPFINAL, IDS_FINISH_HEADING, IDS_FINISH_DESCRIPTION, IDD_COPYPAGE, 0, PlainPage, 0},
      {0, 0, 0, 0, 0, nullptr, 0},
  };
  SETUPDIALOGBOX wizard(OSYS::GetStringFromResource(IDS_MSGBOX_TITLE).Ptr(),
                        OSYS::GetStringFromResource(IDS_ASK_CANCEL).Ptr(), 0, -1);
  wizard.fpStepHook = fpNewSetupHook;
  return wizard.RunSteps(steps, STEPFINAL);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return OrlixEntry(CopyRunMain); }

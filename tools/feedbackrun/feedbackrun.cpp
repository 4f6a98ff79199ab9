// The uninstall's feedback page in a wizard of its own, run as setup.exe beside setup's language modules by
// the feedback tests: the page, then a plain last page.
//
//   setup.exe /KEY:PRODUCTKEY [switches of setup.exe]
//
// The product's name comes from its uninstall record's "AppName", else the key, as the uninstaller does.
// The exit code is the wizard's result: 1 finished, 0 cancelled.
#include <windows.h>

#include "framework/app/approot.h"
#include "framework/os/osys_win32.h"
#include "framework/os/registry.h"
#include "lang/resource_ids.h"
#include "setup/feedbackpage.h"
#include "setup/setupdialog.h"
#include "setup/setupstate.h"
#include "setup/uninstallrecord.h"

namespace {

const int STEPUNINSTALL = 11;
const int STEPFINAL = 7;

int PlainPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  SetDlgItemTextA(page->Hwnd(), IDC_COPYPAGE_STATUS, "");
  return wizard->RunPage();
}

int FeedbackRunMain(int argc, char **argv, char **) {
  AppInit(argc > 0 ? argv[0] : "", "setup", "1.00", nullptr);
  UninstallKey = GetArgValue("KEY:", 0);
  REGISTRY record(HKEY_LOCAL_MACHINE, UNINSTALLRECORD_BASEKEY, UninstallKey.Ptr(), REGISTRY_READ);
  STRING name;
  UninstallAppName = record.Read(UNINSTALLVALUE_APPNAME, name) && !name.IsEmpty() ? name : UninstallKey;
  SETUPSTEP steps[] = {
      {STEPUNINSTALL, IDS_DIRECTORY_HEADING, IDS_DIRECTORY_DESCRIPTION, IDD_FEEDBACK, 0, FeedbackPage, 0},
      {STEPFINAL, IDS_FINISH_HEADING, IDS_FINISH_DESCRIPTION, IDD_COPYPAGE, 0, PlainPage, 0},
      {0, 0, 0, 0, 0, nullptr, 0},
  };
  SETUPDIALOGBOX wizard(OSYS::GetStringFromResource(IDS_MSGBOX_TITLE).Ptr(),
                        OSYS::GetStringFromResource(IDS_ASK_CANCEL).Ptr(), 0, -1);
  return wizard.RunSteps(steps, STEPFINAL);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return OrlixEntry(FeedbackRunMain); }

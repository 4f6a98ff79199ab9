// The program group page in a wizard of its own, for the shortcut tests until the install session runs
// it: started as setup.exe in a distribution folder with "setup.cfg", it loads the hook library and the
// configuration as setup does and runs a start page, the program group page and a final page.
//
//   setup.exe /TARGET:FOLDER [/TYPE:N] [/CEAPPMGR:PROGRAM] [switches of setup.exe]
//
// TYPE is the install type of the welcome page ("1" repairs); the exit code is the wizard's result.
#include <windows.h>

#include "framework/app/approot.h"
#include "framework/os/osys_win32.h"
#include "lang/resource_ids.h"
#include "setup/setupcfg.h"
#include "setup/setupstate.h"
#include "setup/startmenupage.h"

namespace {

const int STEPSTART = 3;
const int STEPSTARTMENU = 5;
const int STEPFINAL = 7;

int PlainPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  SetDlgItemTextA(page->Hwnd(), IDC_COPYPAGE_STATUS, "");
  return wizard->RunPage();
}

void LoadHooks() {
  HMODULE hooks = LoadLibraryA((GetProgramDirectory() + "\\SETUPHOOK.dll").Ptr());
  if (!hooks)
    return;
  fpSetupHook = reinterpret_cast<SETUPHOOKFUNC>(reinterpret_cast<void *>(GetProcAddress(hooks, "SetupHook")));
  fpNewSetupHook =
      reinterpret_cast<NEWSETUPHOOKFUNC>(reinterpret_cast<void *>(GetProcAddress(hooks, "NewSetupHook")));
}

int StartmenuRunMain(int argc, char **argv, char **) {
  AppInit(argc > 0 ? argv[0] : "", "setup", "1.00", nullptr);
  LoadHooks();
  if (!SetupCfg.Load(SETUPCFG_FILENAME))
    return 2;
  ApplyLanguageSuffix(SetupCfg, OSYS::GetStringFromResource(IDS_CONFIG_LANGUAGE_SUFFIX).Ptr());
  InstallDir = GetArgValue("TARGET:", 0);
  InstallTypeChoice = GetArgValue("TYPE:", 0);
  CeAppMgrPath = GetArgValue("CEAPPMGR:", 0);
  SETUPSTEP steps[] = {
      {STEPSTART, IDS_DIRECTORY_HEADING, IDS_DIRECTORY_DESCRIPTION, IDD_COPYPAGE, 0, PlainPage, 0},
      {STEPSTARTMENU, IDS_STARTMENU_HEADING, IDS_STARTMENU_DESCRIPTION, IDD_STARTMENU, 0, StartmenuPage, 0},
      {STEPFINAL, IDS_FINISH_HEADING, IDS_FINISH_DESCRIPTION, IDD_COPYPAGE, 0, PlainPage, 0},
      {0, 0, 0, 0, 0, nullptr, 0},
  };
  SETUPDIALOGBOX wizard(OSYS::GetStringFromResource(IDS_MSGBOX_TITLE).Ptr(),
                        OSYS::GetStringFromResource(IDS_ASK_CANCEL).Ptr(), 0, -1);
  wizard.fpStepHook = fpNewSetupHook;
  return wizard.RunSteps(steps, STEPFINAL);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return OrlixEntry(StartmenuRunMain); }

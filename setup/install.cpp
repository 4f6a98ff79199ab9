// The install session: loads "setup.cfg", checks prerequisites, tells the hooks, runs the install wizard
// and closes with the closing message and the last hook events.
#include <windows.h>

#include "framework/app/approot.h"
#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/os/filename.h"
#include "framework/os/osys_process.h"
#include "framework/os/osys_win32.h"
#include "framework/os/osysfile.h"
#include "framework/text/paths.h"
#include "lang/resource_ids.h"
#include "setup/copypage.h"
#include "setup/installchecks.h"
#include "setup/installsteps.h"
#include "setup/licencepage.h"
#include "setup/productkey.h"
#include "setup/producthooks.h"
#include "setup/roads.h"
#include "setup/setupcfg.h"
#include "setup/startmenupage.h"

namespace {

const int PROGRAMFILES_FOLDER = 2;

STRING Text(int id) { return OSYS::GetStringFromResource(id); }

BOOL LoadConfiguration() {
  if (SetupCfg.Load(SETUPCFG_FILENAME))
    return TRUE;
  LOGIT("SETUP::InstallSession cannot load %s\n", SETUPCFG_FILENAME);
  ErrorMsgBox(nullptr, Text(IDS_MSGBOX_TITLE).Ptr(), Text(IDS_ERROR_NO_SETUPCFG).Ptr());
  return FALSE;
}

// An empty "IniKey" counts as missing; one with "\" would reach into other keys and stops the install.
BOOL CheckProductKey() {
  const STRING &inikey = SetupCfg.Get("IniKey");
  if (inikey.IsEmpty() || IsValidProductKey(inikey))
    return TRUE;
  ErrorMsgBox(nullptr, Text(IDS_MSGBOX_TITLE).Ptr(), Text(IDS_ERROR_BAD_INIKEY).Ptr());
  return FALSE;
}

void SendOpeningEvents(SETUPSTEP *steps) {
  if (fpSetupHook)
    fpSetupHook(1, nullptr);
  if (fpNewSetupHook)
    fpNewSetupHook(0, 0, 0, 0, 0, steps);
  if (fpNewSetupHook)
    fpNewSetupHook(1, GetLocale(), 0, 0, 0, &SetupCfg);
}

// An earlier installation is updated in place; otherwise "InstallPath", below Program Files unless it
// starts with "*".
STRING InitialTargetFolder() {
  STRING earlier;
  if (ReadProductValue("UninstallPath", earlier) && !earlier.IsEmpty() && OSYS::IsFolder(earlier.Ptr()))
    return earlier;
  const STRING &configured = SetupCfg.Get("InstallPath");
  if (!configured.IsEmpty() && configured.Ptr()[0] == '*')
    return configured.Right(configured.Length() - 1);
  return OSYS::GetSystemPath(PROGRAMFILES_FOLDER) + configured;
}

// A name relative to the target folder, joined literally, that cannot leave it.
BOOL IsNameInsideFolder(const STRING &name) {
  if (name.IsEmpty() || PATHS::RootLength(name) > 0 || name.Find(":") || name.Find("%") || name.Find("<"))
    return FALSE;
  STRING path = name;
  path.Replace("/", "\\", TRUE);
  STRINGARRAY parts(path, "\\");
  for (int i = 0; i < parts.Count(); i++)
    if (*parts.Get(i) == "..")
      return FALSE;
  return TRUE;
}

void DeleteAfterExtract() {
  STRINGARRAY names = CfgList(SetupCfg, "DeleteAfterExtract");
  for (int i = 0; i < names.Count(); i++) {
    const STRING &name = *names.Get(i);
    if (!IsNameInsideFolder(name)) {
      LOGIT("SETUP::InstallSession DeleteAfterExtract skips %s: not a name inside the target folder\n", name.Ptr());
      continue;
    }
    FILENAME::Literal(PATHS::Join(InstallDir, name)).Remove();
  }
}

void SendClosingEvents(int completed) {
  if (fpSetupHook && completed == 1)
    fpSetupHook(2, InstallDir.Ptr());
  if (fpNewSetupHook)
    fpNewSetupHook(2, completed, 0, 0, 0, nullptr);
}

// The group's window works in the system folder, not in the group: a process's working folder stays in use
// while it runs, and an uninstall could then never remove the group while the window is open.
void OpenProgramGroup() {
  char system[MAX_PATH] = "";
  UINT length = GetSystemDirectoryA(system, sizeof(system));
  HINSTANCE rc = ShellExecuteA(nullptr, "open", ProgramGroupDir.Ptr(), nullptr,
                               length > 0 && length < sizeof(system) ? system : nullptr, SW_SHOWNORMAL);
  LOGIT("SETUP::InstallSession opened the program group %s rc= %d\n", ProgramGroupDir.Ptr(),
        static_cast<int>(reinterpret_cast<intptr_t>(rc)));
}

void CloseCompletedInstall() {
  const STRING &appname = SetupCfg.Get("AppName");
  if (!CfgNumber(SetupCfg, "NoFinalPopup")) {
    STRING message = Text(IDS_CLOSING_MESSAGE);
    message.Replace("$PROGRAM", appname.Ptr(), TRUE);
    InfoMsgBox(nullptr, (Text(IDS_MSGBOX_TITLE) + " " + appname).Ptr(), message.Ptr());
  }
  if (!(appname == "QOR") && !ProgramGroupDir.IsEmpty() && OSYS::IsFolder(ProgramGroupDir.Ptr()))
    OpenProgramGroup();
  if (fpNewSetupHook)
    fpNewSetupHook(13, 1, 0, 0, 0, nullptr);
}

int RunWizard(SETUPSTEP *steps) {
  SETUPDIALOGBOX wizard(Text(IDS_MSGBOX_TITLE).Ptr(), Text(IDS_ASK_CANCEL).Ptr(), CfgNumber(SetupCfg, "IdBmp"), -1);
  STRING caption = wizard.GetText();
  caption.Replace("OrLix", SetupCfg.Get("AppName").Ptr(), TRUE);
  wizard.SetText(caption.Ptr());
  wizard.fpStepHook = fpNewSetupHook;
  int completed = wizard.RunSteps(steps, STEPFINISH);
  SendClosingEvents(completed);
  // Only files this run put there: after a cancel the folder may hold the user's own files of those names.
  if (completed == 1)
    DeleteAfterExtract();
  wizard.Show(FALSE);
  if (completed == 1)
    CloseCompletedInstall();
  return completed;
}

} // namespace

void FillSteps(SETUPSTEP *steps, int count, const SETUPSTEP *table, size_t tablesize) {
  for (int i = 0; i < count; i++)
    steps[i] = SETUPSTEP{0, 0, 0, 0, 0, nullptr, 0};
  // The closing record keeps its place: a table too long for the array loses its last pages instead.
  ORLIX_ASSERT(tablesize < static_cast<size_t>(count), nullptr);
  for (size_t i = 0; i < tablesize && i + 1 < static_cast<size_t>(count); i++)
    steps[i] = table[i];
  steps[count - 1].idstep = STEPCLOSING;
}

void BuildInstallSteps(SETUPSTEP *steps) {
  const SETUPSTEP table[] = {
      {STEPWELCOME, IDS_WELCOME_HEADING, IDS_WELCOME_DESCRIPTION, IDD_WELCOME, 0, WelcomePage, 0},
      {STEPLICENSE, IDS_LICENSE_HEADING, IDS_LICENSE_DESCRIPTION, IDD_LICENSE, 0, LicensePage, 0},
      {STEPDIRECTORY, IDS_DIRECTORY_HEADING, IDS_DIRECTORY_DESCRIPTION, IDD_DIRECTORY, 0, DirectoryPage, 0},
      {STEPCOPY, IDS_COPY_HEADING, IDS_COPY_DESCRIPTION, IDD_COPYPAGE, 0, CopyPage, 0},
      {STEPSTARTMENU, IDS_STARTMENU_HEADING, IDS_STARTMENU_DESCRIPTION, IDD_STARTMENU, 0, StartmenuPage, 0},
      {STEPADV, IDS_ADVERTISE_HEADING, IDS_ADVERTISE_DESCRIPTION, IDD_ADVERTISE, 0, AdvertisePage, 0},
      {STEPFINISH, IDS_FINISH_HEADING, IDS_FINISH_DESCRIPTION, IDD_FINISH, 0, FinishPage, 0},
  };
  FillSteps(steps, INSTALL_STEPCOUNT, table, sizeof(table) / sizeof(table[0]));
}

int SkippedPage(SETUPDIALOGBOX *, DATADIALOG *) { return SETUPDIALOG_SKIP; }

void InstallSession() {
  SETUPSTEP steps[INSTALL_STEPCOUNT];
  BuildInstallSteps(steps);
  if (!LoadConfiguration() || !CheckRequiredLibraries() || !CheckHandheldManager() || !CheckProductKey())
    return;
  if (fpNewSetupHook == NewSetupHookDummy)
    fpNewSetupHook = ChooseInstallHook(SetupCfg.Get("AppName"), SetupCfg.Get("AppVersion"));
  SendOpeningEvents(steps);
  ApplyLanguageSuffix(SetupCfg, Text(IDS_CONFIG_LANGUAGE_SUFFIX).Ptr());
  ProductTitle = SetupCfg.Get("AppName") + " " + SetupCfg.Get("AppVersion");
  SetupCfg.Get("Advertise").Default(STRING(""));
  InstallDir = InitialTargetFolder();
  LOGIT("SETUP::InstallSession target folder %s\n", InstallDir.Ptr());
  RunWizard(steps);
}

// The program group page: where the group goes, whether a desktop shortcut is made, then the shortcuts,
// the record of what was made, and the firewall exceptions of the product's programs.
#include "setup/startmenupage.h"

#include <windows.h>

#include <string.h>

#include "framework/app/orlix.h"
#include "framework/net/firewall.h"
#include "framework/os/filename.h"
#include "framework/os/osys_process.h"
#include "framework/os/osysfile.h"
#include "framework/os/osys_win32.h"
#include "framework/os/owned.h"
#include "framework/text/paths.h"
#include "lang/resource_ids.h"
#include "setup/installpaths.h"
#include "setup/productkey.h"
#include "setup/safedelete.h"
#include "setup/setupstate.h"
#include "setup/shortcuts.h"
#include "setup/uninstallrecord.h"

namespace {

const int PROGRAMSFOLDER = 0;
const int COMMONPROGRAMSFOLDER = 10;
const int HOOKEVENT_GROUPFOLDER = 9;
const int HOOKEVENT_REGISTERED = 10;

// What the page offers and what the user chose.
struct STARTMENUCHOICE {
  STRING DesktopEntry;
  int DesktopOption = 0;
  BOOL MakeGroup = TRUE;
  BOOL Common = FALSE;
  BOOL DesktopIcon = FALSE;
};

STRING Cfg(const char *key) { return SetupCfg.Exists(key) ? SetupCfg.Get(key) : STRING(""); }

// The field i of a "|" list; null past the last one.
STRING Field(const STRING &list, int i) { return list.Token(i, "|"); }

STRING ShellFolder(int id) {
  STRING folder = OSYS::GetSystemPath(id);
  folder.Strip('R', "\\");
  return folder;
}

// The last field whose target starts with "*" offers the desktop shortcut.
void FindDesktopOffer(STARTMENUCHOICE &choice) {
  STRING options = Cfg("StartmenuOpts"), field;
  for (int i = 0; !(field = Field(options, i)).IsNull(); i++) {
    STRING target = ShortcutPart(field, 1);
    if (target[0] != '*')
      continue;
    choice.DesktopEntry = ShortcutPart(field, 0) + ";#" + target.Mid(1) + ";" + ShortcutPart(field, 2);
    choice.DesktopOption = SetupCfg.Exists("DesktopIcon") ? Cfg("DesktopIcon").ToInt() : 1;
  }
}

void FillPage(SETUPDIALOGBOX *wizard, HWND page, const STARTMENUCHOICE &choice, BOOL commonreadable) {
  BOOL repair = InstallTypeChoice == "1";
  int selected = repair ? IDC_STARTMENU_NONE : IDC_STARTMENU_USER;
  STRING group = Cfg("InstallProgramGroup");
  if (!group.IsEmpty() && group.ToInt() >= 1 && group.ToInt() <= 3)
    selected = IDC_STARTMENU_USER + group.ToInt() - 1;
  if (!commonreadable) {
    EnableWindow(GetDlgItem(page, IDC_STARTMENU_ALLUSERS), FALSE);
    if (selected == IDC_STARTMENU_ALLUSERS)
      selected = IDC_STARTMENU_USER;
  }
  CheckRadioButton(page, IDC_STARTMENU_USER, IDC_STARTMENU_NONE, selected);
  SendMessageA(wizard->Hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(page, selected)), TRUE);
  ShowWindow(GetDlgItem(page, IDC_STARTMENU_DESKTOP), choice.DesktopOption != 0 ? SW_SHOW : SW_HIDE);
  BOOL tick = choice.DesktopOption > 1 && !repair;
  STRING desktop = Cfg("InstallDesktopIcon");
  if (!desktop.IsEmpty())
    tick = desktop.ToInt() != 0;
  CheckDlgButton(page, IDC_STARTMENU_DESKTOP, tick ? BST_CHECKED : BST_UNCHECKED);
}

void ReadPage(HWND page, STARTMENUCHOICE &choice, BOOL commonreadable) {
  choice.MakeGroup = IsDlgButtonChecked(page, IDC_STARTMENU_NONE) != BST_CHECKED;
  choice.Common = commonreadable && IsDlgButtonChecked(page, IDC_STARTMENU_USER) != BST_CHECKED &&
                  IsDlgButtonChecked(page, IDC_STARTMENU_ALLUSERS) == BST_CHECKED;
  choice.DesktopIcon =
      choice.DesktopOption != 0 && IsDlgButtonChecked(page, IDC_STARTMENU_DESKTOP) == BST_CHECKED;
}

// Moves the group of an earlier install, across folders when its base changed.
void MoveOldGroup(const STRING &oldgroup) {
  if (oldgroup.IsEmpty() || StringCompareNoCase(oldgroup.Ptr(), ProgramGroupDir.Ptr()) == 0 ||
      !OSYS::IsFolder(oldgroup.Ptr()))
    return;
  OSYS::CreateDirectoryPath(FILENAME::Literal(PATHS::FolderOf(ProgramGroupDir)));
  BOOL moved = MoveFileExA(oldgroup.Ptr(), ProgramGroupDir.Ptr(), MOVEFILE_COPY_ALLOWED);
  if (!moved && OSYS::CopyDirectoryTree(FILENAME::Literal(oldgroup), FILENAME::Literal(ProgramGroupDir), "*", TRUE,
                                        FALSE)) {
    OSYS::DeleteDirectoryTree(FILENAME::Literal(oldgroup), "*", TRUE);
    moved = !OSYS::IsFolder(oldgroup.Ptr());
  }
  LOGIT("SETUP::StartmenuPage moved %s to %s ok= %d\n", oldgroup.Ptr(), ProgramGroupDir.Ptr(), moved);
}

// The entries to make: the configured ones, the uninstall shortcut and the desktop offer when chosen.
// Without a group only the desktop entries among them are made.
STRING Entries(const STARTMENUCHOICE &choice) {
  STRING entries = Cfg("StartmenuOpts");
  STRING appname = Cfg("AppName");
  if (Cfg("StartmenuUninstall").ToInt() != 0) {
    STRING uninstall = OSYS::GetStringFromResource(IDS_UNINSTALL_SHORTCUT);
    uninstall.Replace("$PROGRAM", appname.Ptr(), TRUE);
    // Quoted like "UninstallString": a key with a blank stays one argument.
    uninstall.Append(";setup.exe;-remove \"").Append(Cfg("IniKey")).Append("\";setup.exe:1");
    entries.Append(entries.IsEmpty() ? "" : "|").Append(uninstall);
  }
  if (choice.DesktopIcon)
    entries.Append(entries.IsEmpty() ? "" : "|").Append(choice.DesktopEntry);
  return entries;
}

void CreateShortcuts(const STARTMENUCHOICE &choice, BOOL makegroup) {
  OWNEDCOMINIT com(CoInitialize(nullptr));
  BOOL newgroup = makegroup && !OSYS::IsFolder(ProgramGroupDir.Ptr());
  if (makegroup)
    FILENAME::Literal(ProgramGroupDir).MakeDirectory();
  SHORTCUTS shortcuts(ProgramGroupDir, InstallDir, makegroup);
  STRING entries = Entries(choice), field;
  for (int i = 0; !(field = Field(entries, i)).IsNull(); i++)
    shortcuts.Create(field);
  STRING group = shortcuts.GroupList(), desktop = shortcuts.DesktopList();
  // An empty group would stay behind: the record names a group only when it holds shortcuts.
  if (newgroup && group.IsEmpty())
    RemoveDirectoryA(ProgramGroupDir.Ptr());
  // Opening the record creates it: only when there is something to record.
  if (SetupCfg.Exists("IniKey") && !(group.IsEmpty() && desktop.IsEmpty())) {
    UNINSTALLRECORD record(Cfg("IniKey").Ptr());
    if (!group.IsEmpty()) {
      record.Write(UNINSTALLVALUE_STARTMENU, ProgramGroupDir);
      record.Write(UNINSTALLVALUE_STARTMENUFILES, group);
    }
    if (!desktop.IsEmpty())
      record.Write(UNINSTALLVALUE_DESKTOPFILES, desktop);
  }
}

// The friendly name of a program: the first shortcut to it, else the product's name.
STRING FirewallName(const STRING &program) {
  STRING options = Cfg("StartmenuOpts"), field;
  for (int i = 0; !(field = Field(options, i)).IsNull(); i++) {
    STRING target = ShortcutPart(field, 1);
    if (target[0] == '*')
      target.CutLeft(1);
    if (StringCompareNoCase(target.Ptr(), program.Ptr()) == 0)
      return ShortcutPart(field, 0);
  }
  return Cfg("AppName");
}

void AddFirewallExceptions() {
  if (!SetupCfg.Exists("AddToFirewall"))
    return;
  FIREWALL firewall;
  if (!firewall.boolUpAndRunning)
    return;
  STRING programs = Cfg("AddToFirewall"), program;
  for (int i = 0; !(program = Field(programs, i)).IsNull(); i++) {
    // The uninstall closes only what lies in the install folder: nothing outside it is opened.
    if (StaysInside(program))
      firewall.AddApplication((FolderPrefix(InstallDir) + program).Ptr(), FirewallName(program).Ptr());
    else if (!program.IsEmpty())
      LOGIT("SETUP::StartmenuPage refused firewall program %s\n", program.Ptr());
  }
}

// A hook rewrites the group's path in place: it gets room for a whole path, and what it leaves is read up
// to its end. A new place is taken only where an uninstall may remove the group again.
void AskHookForGroup() {
  STRING before(ProgramGroupDir);
  ProgramGroupDir.Make(MAX_PATH, nullptr);
  fpNewSetupHook(HOOKEVENT_GROUPFOLDER, 0, 0, 0, 0, &ProgramGroupDir);
  const char *text = ProgramGroupDir.Ptr();
  STRING after;
  after.Make(static_cast<STRING_SIZE_T>(strnlen(text, MAX_PATH)), text);
  BOOL accepted = after == before || (!before.IsEmpty() && IsProgramGroup(after));
  if (!(after == before))
    LOGIT("SETUP::StartmenuPage hook group %s accepted= %d\n", after.Ptr(), accepted);
  ProgramGroupDir = accepted ? after : before;
}

void Register(const STARTMENUCHOICE &choice) {
  STRING name = Cfg("StartmenuName");
  // Without a name the group would be the Programs folder itself, which the uninstall would empty.
  BOOL makegroup = choice.MakeGroup && !name.IsEmpty() && StaysInside(name);
  CommonProgramGroup = choice.Common ? "1" : "0";
  ProgramGroupDir = makegroup ? PATHS::Join(ShellFolder(choice.Common ? COMMONPROGRAMSFOLDER : PROGRAMSFOLDER), name)
                              : STRING("");
  STRING oldgroup;
  if (makegroup && ReadProductValue(UNINSTALLVALUE_STARTMENU, oldgroup))
    MoveOldGroup(oldgroup);
  if (fpNewSetupHook)
    AskHookForGroup();
  CreateShortcuts(choice, makegroup);
  if (fpNewSetupHook)
    fpNewSetupHook(HOOKEVENT_REGISTERED, 0, 0, 0, 0, const_cast<char *>(Cfg("IniKey").Ptr()));
  AddFirewallExceptions();
}

} // namespace

int StartmenuPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  if (Cfg("ActiveSyncInstall").ToInt() != 0) {
    STRING ini = "\"" + FolderPrefix(InstallDir) + "pcinstall.ini\"";
    OSYS::StartProgram(CeAppMgrPath.Ptr(), ini.Ptr(), OSYS::GetStringFromResource(IDS_MSGBOX_TITLE).Ptr(), TRUE);
    return IDC_WIZARD_NEXT;
  }
  STARTMENUCHOICE choice;
  FindDesktopOffer(choice);
  BOOL commonreadable = !ShellFolder(COMMONPROGRAMSFOLDER).IsEmpty();
  FillPage(wizard, page->Hwnd(), choice, commonreadable);
  int result = Cfg("InstallSkipStartMenu").ToInt() != 0 ? IDC_WIZARD_NEXT : wizard->RunPage();
  if (result != IDC_WIZARD_NEXT)
    return result;
  ReadPage(page->Hwnd(), choice, commonreadable);
  Register(choice);
  return result;
}

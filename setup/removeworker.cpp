// The removal worker, in the order an uninstall needs: hooks told, the record's lists read once, the
// service stopped and unregistered, then files, program group, desktop shortcuts, the wider scope, file
// types, firewall exceptions, the record itself, the hooks told again and the page's end.
#include "setup/removeworker.h"

#include <commctrl.h>

#include "framework/app/orlix.h"
#include "framework/net/firewall.h"
#include "framework/os/filename.h"
#include "framework/os/osys_process.h"
#include "framework/os/osysfile.h"
#include "framework/os/osys_win32.h"
#include "framework/os/owned.h"
#include "framework/os/registry.h"
#include "framework/text/paths.h"
#include "lang/resource_ids.h"
#include "setup/installpaths.h"
#include "setup/safedelete.h"
#include "setup/setupdialog.h"
#include "setup/setupstate.h"
#include "setup/uninstallrecord.h"

namespace {

const char SERVICE[] = "service.exe";
const char SERVICETITLE[] = "Orlix Service-Control";
const char DATADIRVALUE[] = "ApplicationDataDir";
const char MAKERKEY[] = "Software\\Orlix\\";

const int HOOKEVENT_REMOVESTART = 11;
const int HOOKEVENT_REMOVEDONE = 12;
const int HOOKEVENT_REMOVING = 14;
const int HOOKEVENT_SETUPREMOVING = 3;
const int HOOKEVENT_SETUPREMOVED = 4;
const int PROGRESSSTEPS = 20;
const int PROGRESSPAUSE = 50;

// The field i of a "|" list; null past the last one.
STRING Field(const STRING &list, int i) { return list.Token(i, "|"); }

STRING WithoutTrailingSeparators(STRING path) {
  path.Strip('R', "\\/");
  return path;
}

STRING Folder(int id) { return WithoutTrailingSeparators(OSYS::GetSystemPath(id)); }

// A product key that names one key and one folder of its own: no separators, no path of dots.
BOOL IsPlainName(const STRING &name) { return name.Pos("\\") < 0 && !RecordedPath("C:\\", name).IsNull(); }

STRING Value(UNINSTALLRECORD &record, const char *name) {
  STRING text = record.Read(name);
  return text.IsNull() ? STRING("") : text;
}

} // namespace

STRING VendorName(const STRING &productkey) {
  return StringCompareNoCase(productkey.Left(10).Ptr(), "Parvolance") == 0 ? STRING("Tundo") : STRING("OrLix");
}

void REMOVELISTS::Read(const STRING &productkey) {
  UNINSTALLRECORD record(productkey.Ptr());
  Files = Value(record, UNINSTALLVALUE_FILES);
  Startmenu = Value(record, UNINSTALLVALUE_STARTMENU);
  StartmenuFiles = Value(record, UNINSTALLVALUE_STARTMENUFILES);
  DesktopFiles = Value(record, UNINSTALLVALUE_DESKTOPFILES);
  Protect = Value(record, UNINSTALLVALUE_PROTECT);
  RootClasses = Value(record, UNINSTALLVALUE_ROOTCLASSES);
  Firewall = Value(record, UNINSTALLVALUE_FIREWALL);
}

unsigned __stdcall RemoveWorkerThread(void *argument) {
  REMOVEWORKER(*static_cast<REMOVEWINDOWS *>(argument)).Run();
  return 0;
}

void REMOVEWORKER::Run() {
  LOGIT("SETUP::RemoveWorker %s in '%s' scope %s\n", UninstallKey.Ptr(), UninstallDir.Ptr(), UninstallMode.Ptr());
  if (fpNewSetupHook)
    fpNewSetupHook(HOOKEVENT_REMOVESTART, 0, reinterpret_cast<intptr_t>(Windows.Wizard),
                   reinterpret_cast<intptr_t>(Windows.Progress), 0,
                   reinterpret_cast<void *>(static_cast<intptr_t>(UninstallMode.ToInt())));
  Lists.Read(UninstallKey);
  SendStartEvents();
  StopService();
  RemoveFiles();
  RemoveGroup();
  RemoveDesktopShortcuts();
  if (WiderScope())
    RemoveUserData();
  DeleteFileTypes(Lists.RootClasses, UninstallDir);
  RemoveFirewallExceptions();
  RemoveRecord();
  SendEndEvents();
  ShowProgressToEnd();
  ShowEnd();
}

BOOL REMOVEWORKER::WiderScope() const { return UninstallMode.ToInt() != 0; }

void REMOVEWORKER::SendStartEvents() {
  if (fpSetupHook)
    fpSetupHook(HOOKEVENT_SETUPREMOVING, UninstallDir.Ptr());
  if (fpNewSetupHook)
    fpNewSetupHook(HOOKEVENT_REMOVING, 0, reinterpret_cast<intptr_t>(Windows.Wizard),
                   reinterpret_cast<intptr_t>(Windows.Progress), 0, const_cast<char *>(UninstallDir.Ptr()));
}

void REMOVEWORKER::SendEndEvents() {
  if (fpSetupHook)
    fpSetupHook(HOOKEVENT_SETUPREMOVED, nullptr);
  if (fpNewSetupHook)
    fpNewSetupHook(HOOKEVENT_REMOVEDONE, 0, reinterpret_cast<intptr_t>(Windows.Wizard),
                   reinterpret_cast<intptr_t>(Windows.Progress), 0, nullptr);
}

// The service is stopped and unregistered before its program file goes; only NT has services.
void REMOVEWORKER::StopService() {
  FILENAME service = RecordedPath(UninstallDir, SERVICE);
  if (service.IsNull() || !service.IsFile() || OSYS::GetWindowsVersion() < 1)
    return;
  for (const char *argument : {"/STOP", "/UNINSTALL"}) {
    int code = OSYS::StartProgramExitCode(service.Ptr(), argument, UninstallDir.Ptr(), SERVICETITLE);
    LOGIT("SETUP::RemoveWorker service %s returned %d\n", argument, code);
  }
}

BOOL REMOVEWORKER::IsProtected(const STRING &field) const {
  STRING name = PATHS::NameOf(field), protect;
  for (int i = 0; !(protect = Field(Lists.Protect, i)).IsNull(); i++)
    if (!protect.IsEmpty() && StringCompareNoCase(name.Ptr(), protect.Ptr()) == 0)
      return TRUE;
  return FALSE;
}

// The recorded files, then the folders they leave empty.
void REMOVEWORKER::RemoveFiles() {
  STRING field;
  int count = 0;
  for (int i = 0; !(field = Field(Lists.Files, i)).IsNull(); i++, count++) {
    if (field.IsEmpty() || IsProtected(field))
      continue;
    DeleteRecordedFile(RecordedPath(UninstallDir, field));
  }
  RemoveEmptyFolders(count);
}

// Each recorded folder entry and each folder on the way to a recorded file, innermost first, while it is
// empty; last the install folder itself. Walking every field's folders from the end of the list, a folder
// is tried again after the last of its inner folders.
void REMOVEWORKER::RemoveEmptyFolders(int count) {
  for (int i = count - 1; i >= 0; i--) {
    STRING field = Field(Lists.Files, i);
    // Only a relative name walks up to the empty text; a root would be its own folder for ever.
    for (STRING folder = StaysInside(field) ? field : STRING(); !folder.IsEmpty(); folder = PATHS::FolderOf(folder))
      RemoveEmptyFolder(RecordedPath(UninstallDir, folder));
  }
  if (MayDeleteTree(UninstallDir) && RemoveEmptyFolder(FILENAME::Literal(UninstallDir)))
    LOGIT("SETUP::RemoveWorker removed the empty install folder '%s'\n", UninstallDir.Ptr());
}

void REMOVEWORKER::RemoveGroup() {
  STRING group = WithoutTrailingSeparators(Lists.Startmenu);
  if (group.IsEmpty() || !OSYS::IsFolder(group.Ptr()))
    return;
  if (!IsProgramGroup(group)) {
    LOGIT("SETUP::RemoveWorker '%s' is no program group, left alone\n", group.Ptr());
    return;
  }
  STRING field;
  for (int i = 0; !(field = Field(Lists.StartmenuFiles, i)).IsNull(); i++)
    for (const char *suffix : {".LNK", ".URL"})
      DeleteRecordedFile(RecordedPath(group, field, suffix));
  WIN32_FIND_DATAA found;
  OWNEDFIND search(FindFirstFileA(PATHS::Join(group, "*").Ptr(), &found));
  for (BOOL more = search.IsValid(); more; more = FindNextFileA(search.Get(), &found))
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.cFileName[0] != '.')
      RemoveEmptyFolder(FILENAME::Literal(PATHS::Join(group, found.cFileName)));
  RemoveEmptyFolder(FILENAME::Literal(group));
}

void REMOVEWORKER::RemoveDesktopShortcuts() {
  STRING desktop = Folder(OSYS_PATH_DESKTOP), field;
  for (int i = 0; !(field = Field(Lists.DesktopFiles, i)).IsNull(); i++)
    if (!field.IsEmpty())
      DeleteRecordedFile(RecordedPath(desktop, field, ".LNK"));
}

// The install folder's tree, the product's data folder when the setting names one of its two places, and
// the product's keys below the vendor's.
void REMOVEWORKER::RemoveUserData() {
  DeleteProductTree(UninstallDir);
  if (!IsPlainName(UninstallKey)) {
    LOGIT("SETUP::RemoveWorker product key '%s' names no folder of its own\n", UninstallKey.Ptr());
    return;
  }
  STRING vendor = VendorName(UninstallKey);
  STRING datadir;
  {
    REGISTRY settings(HKEY_CURRENT_USER, MAKERKEY, UninstallKey.Ptr(), REGISTRY_READ);
    if (!settings.IsOpen() || !settings.Read(DATADIRVALUE, datadir))
      datadir = "";
  }
  datadir = WithoutTrailingSeparators(datadir);
  STRING user = PATHS::Join(PATHS::Join(Folder(OSYS_PATH_APPDATA), vendor), UninstallKey);
  STRING common = PATHS::Join(PATHS::Join(Folder(OSYS_PATH_COMMONAPPDATA), vendor), UninstallKey);
  BOOL ours = StringCompareNoCase(datadir.Ptr(), user.Ptr()) == 0 || StringCompareNoCase(datadir.Ptr(), common.Ptr()) == 0;
  LOGIT("SETUP::RemoveWorker data folder '%s' is the product's: %d\n", datadir.Ptr(), ours);
  if (!datadir.IsEmpty() && ours && OSYS::IsFolder(datadir.Ptr()))
    DeleteProductTree(datadir);
  // Opened, not created: a vendor key that is missing stays missing.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    REGISTRY(root, ("Software\\" + vendor).Ptr(), nullptr, REGISTRY_WRITE).DeleteKey(UninstallKey.Ptr(), FALSE);
}

void REMOVEWORKER::RemoveFirewallExceptions() {
  if (Lists.Firewall.IsEmpty())
    return;
  FIREWALL firewall;
  if (!firewall.boolUpAndRunning)
    return;
  STRING field;
  for (int i = 0; !(field = Field(Lists.Firewall, i)).IsNull(); i++) {
    FILENAME program = field.IsEmpty() ? FILENAME() : RecordedPath(UninstallDir, field);
    if (!program.IsNull())
      firewall.RemoveApplication(program.Ptr());
  }
}

void REMOVEWORKER::RemoveRecord() {
  if (UninstallKey.IsEmpty())
    return;
  REGISTRY uninstall(HKEY_LOCAL_MACHINE, UNINSTALLRECORD_BASEKEY, nullptr, REGISTRY_WRITE);
  uninstall.DeleteKey(UninstallKey.Ptr(), FALSE);
  uninstall.SetAutostart(UninstallKey.Ptr(), nullptr);
}

void REMOVEWORKER::ShowProgressToEnd() {
  for (int i = 0; i <= PROGRESSSTEPS; i++) {
    PostMessageA(Windows.Progress, PBM_SETPOS, static_cast<WPARAM>(i * 100 / PROGRESSSTEPS), 0);
    OSYS::Sleep(PROGRESSPAUSE);
  }
}

void REMOVEWORKER::ShowEnd() {
  SetDlgItemTextA(Windows.Wizard, IDC_WIZARD_HEADING, OSYS::GetStringFromResource(IDS_REMOVE_DONE_HEADING).Ptr());
  SetDlgItemTextA(Windows.Wizard, IDC_WIZARD_DESCRIPTION, "");
  if (WiderScope()) {
    SetDlgItemTextA(Windows.Page, IDC_REMOVEPAGE_DATATEXT, OSYS::GetStringFromResource(IDS_REMOVE_DONE_DATA).Ptr());
    ShowWindow(GetDlgItem(Windows.Page, IDC_REMOVEPAGE_DATATEXT), SW_SHOW);
    ShowWindow(GetDlgItem(Windows.Page, IDC_REMOVEPAGE_TEXT), SW_HIDE);
  }
  // Enabled first: a disabled button takes no focus. Next stays disabled, there is nothing after this.
  for (int id : {IDC_WIZARD_BACK, IDC_WIZARD_CANCEL})
    EnableWindow(GetDlgItem(Windows.Wizard, id), TRUE);
  SendMessageA(Windows.Wizard, SETUPDIALOG_MSG_FOCUS, IDC_WIZARD_CANCEL, 0);
}

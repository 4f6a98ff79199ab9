// The copy engine's worker thread, in the order the install needs: service stop, archives, loose files,
// file types, uninstall record, hook events, service restart, and the page's end.
#include "setup/copyworker.h"

#include <commctrl.h>

#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/os/filename.h"
#include "framework/os/osys_process.h"
#include "framework/os/osysfile.h"
#include "framework/os/osys_win32.h"
#include "lang/resource_ids.h"
#include "framework/text/paths.h"
#include "setup/askoverwrite.h"
#include "setup/filetypes.h"
#include "setup/installpaths.h"
#include "setup/setupdialog.h"
#include "setup/setupstate.h"
#include "unzip/unzip.h"
#include "unzip/unzipper.h"

namespace {

const char PAYLOAD[] = "setup.fil";
const char CUSTOMPAYLOAD[] = "custom.fil";
const char SERVICE[] = "service.exe";
const char SERVICETITLE[] = "Orlix Service-Control";
const char PLACEHOLDER[] = "dummy.tmp";
// The custom archive's lists: a text that names no member.
const char NOLIST[] = "<NULL>";

const int HOOKEVENT_COPYSTART = 7;
const int HOOKEVENT_COPYDONE = 8;
const int COMPLETEPAUSE = 500;

STRING Message(int id, const STRING &file) {
  STRING text = OSYS::GetStringFromResource(id);
  text.Replace("$FILE", file.Ptr(), TRUE);
  STRING program = SetupCfg.Get("AppName");
  text.Replace("$PROGRAM", program.IsNull() ? "" : program.Ptr(), TRUE);
  return text;
}

STRING Title() { return OSYS::GetStringFromResource(IDS_MSGBOX_TITLE); }

BOOL IsNT() { return OSYS::GetWindowsVersion() >= 1; }

} // namespace

unsigned __stdcall CopyWorkerThread(void *argument) {
  COPYWORKER(*static_cast<COPYWINDOWS *>(argument)).Run();
  return 0;
}

void COPYWORKER::Run() {
  SetStatus(IDS_COPY_STATUS_COPYING);
  if (fpNewSetupHook)
    fpNewSetupHook(HOOKEVENT_COPYSTART, 0, reinterpret_cast<intptr_t>(Windows.Wizard),
                   reinterpret_cast<intptr_t>(Windows.Progress), 0,
                   reinterpret_cast<void *>(static_cast<intptr_t>(InstallTypeChoice.ToInt())));
  BOOL completed = Install();
  if (completed) {
    Complete(SetupCfg.Get("NoCopyComplete").ToInt() != 0);
  } else {
    LOGIT("SETUP::ActualCopy abandoned\n");
    // The page must not go on saying that files are being copied.
    SetStatus(IDS_COPY_STATUS_STOPPED);
    EnableButton(IDC_WIZARD_BACK);
  }
  Finish(completed);
}

// A stopped service runs again also when the copy was abandoned: the product stays usable as it was.
BOOL COPYWORKER::Install() {
  BOOL stopped = StopService();
  BOOL completed = CopyAndRecord();
  if (stopped)
    StartService();
  return completed;
}

BOOL COPYWORKER::CopyAndRecord() {
  SetupCfg.Get("AskOverwrite").Default("");
  SetupCfg.Get("ProtectedFiles").Default("");
  if (!ExtractPayload())
    return FALSE;
  CopyToDest();
  Lists.Files.Strip('R', "|");
  RegisterTypes();
  SetProgress(100);
  WriteRecord();
  SendHookEvent8();
  return TRUE;
}

// Exit code 0 of "/STOP" means the service was stopped and is to be started again after the copy.
BOOL COPYWORKER::StopService() {
  FILENAME service = InsidePath(InstallDir, SERVICE);
  if (!service.IsFile() || !IsNT())
    return FALSE;
  int code = OSYS::StartProgramExitCode(service.Ptr(), "/STOP", InstallDir.Ptr(), SERVICETITLE);
  LOGIT("SETUP::ActualCopy service /STOP returned %d\n", code);
  if (code != 0)
    return FALSE;
  LOGIT("SETUP::ActualCopy Application Service was stopped\n");
  return TRUE;
}

void COPYWORKER::StartService() {
  FILENAME service = InsidePath(InstallDir, SERVICE);
  if (!service.IsFile() || !IsNT())
    return;
  int code = OSYS::StartProgramExitCode(service.Ptr(), "/START", InstallDir.Ptr(), SERVICETITLE);
  LOGIT("SETUP::ActualCopy service /START returned %d\n", code);
  LOGIT("SETUP::ActualCopy Application Service was restarted\n");
}

// A payload that is missing, empty or unreadable is a failed install, never an empty success.
BOOL COPYWORKER::ExtractPayload() {
  FILENAME payload(PAYLOAD);
  if (!payload.IsFile() || payload.GetSize() <= 0) {
    LOGIT("SETUP::ActualCopy %s missing or empty\n", PAYLOAD);
    ErrorMsgBox(nullptr, Title().Ptr(), Message(IDS_ERROR_NO_PAYLOAD, PAYLOAD).Ptr());
    return FALSE;
  }
  Lists.Files = "";
  if (!ExtractArchive(PAYLOAD, SetupCfg.Get("AskOverwrite"), SetupCfg.Get("ProtectedFiles"), TRUE))
    return FALSE;
  if (FILENAME(CUSTOMPAYLOAD).IsFile() && !ExtractArchive(CUSTOMPAYLOAD, NOLIST, NOLIST, FALSE))
    return FALSE;
  return TRUE;
}

BOOL COPYWORKER::ExtractArchive(const char *archive, const STRING &askoverwrite, const STRING &protectedfiles,
                                BOOL progress) {
  UNZIPPER zip(archive, askoverwrite, protectedfiles, AskOverwrite);
  int64_t total = UnzipListing.Total;
  if (progress && UnzipListing.Count() == 0) {
    ErrorMsgBox(nullptr, Title().Ptr(), Message(IDS_ERROR_NO_PAYLOAD, archive).Ptr());
    return FALSE;
  }
  AssertionReport(total > 0, "total>0", "install", 359, archive, FALSE);
  STRING member;
  int64_t done = zip.First(member);
  while (!member.IsEmpty()) {
    while (zip.Extract(member, InstallDir) != 1)
      if (!AskRetry(member))
        return FALSE;
    if (progress && total > 0)
      SetProgress(static_cast<int>(done * 100 / total));
    Installed(member);
    done += zip.Next(member);
  }
  return TRUE;
}

BOOL COPYWORKER::AskRetry(const STRING &member) {
  return YesNoMsgBox(nullptr, Title().Ptr(), Message(IDS_ASK_RETRY_EXTRACT, member).Ptr());
}

// Placeholder members only make their folders exist; names that would lead out of the install folder
// are never recorded, so that an uninstall cannot act on them.
void COPYWORKER::Installed(const STRING &member) {
  if (!StaysInside(member)) {
    LOGIT("SETUP::ActualCopy '%s' lies outside the install folder, not recorded\n", member.Ptr());
    return;
  }
  if (PATHS::NameOf(member) == PLACEHOLDER) {
    FILENAME placeholder = InsidePath(InstallDir, member);
    if (placeholder.IsFile())
      placeholder.Remove();
    return;
  }
  Lists.Files.Append(member).Append("|");
}

void COPYWORKER::CopyToDest() {
  STRING field;
  for (int i = 0; !(field = SetupCfg.Get("CopyToDest").Token(i, "|")).IsNull(); i++) {
    if (field.IsEmpty())
      continue;
    if (!StaysInside(field)) {
      LOGIT("SETUP::ActualCopy CopyToDest '%s' would leave the install folder\n", field.Ptr());
      continue;
    }
    FILENAME source = FILENAME::Literal(STRING(field).Replace("/", "\\", TRUE));
    FILENAME target = InsidePath(InstallDir, field);
    OSYS::CreateDirectoryPath(target.GetDirectory());
    if (target.Exists())
      target.SetReadOnly(FALSE);
    BOOL copied = source.Copy(target, TRUE);
    if (target.Exists())
      target.SetReadOnly(FALSE);
    LOGIT("SETUP::ActualCopy CopyToDest %s ok= %d\n", field.Ptr(), copied);
    // Recorded like the archives' files, so that the uninstall takes the loose files away too.
    if (copied)
      Installed(field);
  }
}

void COPYWORKER::RegisterTypes() {
  STRING previous;
  if (!SetupCfg.Get("IniKey").IsNull())
    previous = UNINSTALLRECORD(SetupCfg.Get("IniKey").Ptr()).Read(UNINSTALLVALUE_ROOTCLASSES);
  Lists.Classes = RegisterFileTypes(SetupCfg.Get("FileTypes"), FolderPrefix(InstallDir), previous);
}

void COPYWORKER::WriteRecord() {
  STRING key = SetupCfg.Get("IniKey");
  if (key.IsNull())
    return;
  UNINSTALLRECORD(key.Ptr()).WriteInstall(key, InstallDir, Lists);
}

void COPYWORKER::SendHookEvent8() {
  if (fpSetupHook)
    fpSetupHook(HOOKEVENT_COPYDONE, InstallDir.Ptr());
  if (fpNewSetupHook)
    fpNewSetupHook(HOOKEVENT_COPYDONE, 0, reinterpret_cast<intptr_t>(Windows.Wizard),
                   reinterpret_cast<intptr_t>(Windows.Progress), 0, nullptr);
}

void COPYWORKER::Complete(BOOL autonext) {
  OSYS::Sleep(COMPLETEPAUSE);
  EnableButton(IDC_WIZARD_NEXT);
  if (autonext)
    return;
  // The status comes last: once it says so, Next is ready for Enter.
  SendMessageA(Windows.Wizard, SETUPDIALOG_MSG_FOCUS, IDC_WIZARD_NEXT, 0);
  SetStatus(IDS_COPY_STATUS_DONE);
}

// An abandoned copy never moves on: the user goes back or cancels.
void COPYWORKER::Finish(BOOL completed) {
  EnableButton(IDC_WIZARD_CANCEL);
  BOOL skip = SetupCfg.Get("NoCopyComplete").ToInt() != 0 || SetupCfg.Get("InstallSkipCopyComplete").ToInt() != 0;
  if (!completed || !skip)
    return;
  HWND next = GetDlgItem(Windows.Wizard, IDC_WIZARD_NEXT);
  PostMessageA(Windows.Wizard, WM_COMMAND, MAKEWPARAM(IDC_WIZARD_NEXT, BN_CLICKED), reinterpret_cast<LPARAM>(next));
}

void COPYWORKER::SetStatus(int id) {
  SetDlgItemTextA(Windows.Page, IDC_COPYPAGE_STATUS, OSYS::GetStringFromResource(id).Ptr());
}

// Only a changed position is sent: a message per member would cost more than the member.
void COPYWORKER::SetProgress(int percent) {
  if (percent == Percent)
    return;
  Percent = percent;
  PostMessageA(Windows.Progress, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
}

void COPYWORKER::EnableButton(int id) { EnableWindow(GetDlgItem(Windows.Wizard, id), TRUE); }

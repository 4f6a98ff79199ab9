// The uninstaller: identifies the product from its uninstall record, lets one uninstaller per product run,
// asks, moves itself out of the product's folder and runs the uninstall wizard from there.
#include <windows.h>

#include <memory>

#include "framework/app/approot.h"
#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/os/osys_win32.h"
#include "framework/os/registry.h"
#include "framework/os/semaphores.h"
#include "framework/text/paths.h"
#include "lang/resource_ids.h"
#include "setup/producthooks.h"
#include "setup/productkey.h"
#include "setup/relocation.h"
#include "setup/roads.h"
#include "setup/uninstallrecord.h"
#include "setup/uninstallsteps.h"

namespace {

const char MISSING_TITLE[] = "OrLix Uninstall";
const char MISSING_TEXT[] = "Files missing or this software has already been uninstalled!";
const char LOCAL_TITLE[] = "Uninst";
const char LOCAL_TEXT[] = "Cannot copy to temp directory. Local uninstall.";
const char MUTEX_PREFIX[] = "OrLix_Uninstall_";
// How long the relocated copy waits for the first process to give up the product's mutex.
const int HANDOVER_MS = 5000;
const int HANDOVER_POLL_MS = 100;

STRING Text(int id) { return OSYS::GetStringFromResource(id); }

const char *Ptr(const STRING &text) { return text.IsNull() ? "" : text.Ptr(); }

// A value of the record as text; a null STRING when it is missing or holds no text (an empty REG_SZ reads
// as its terminating zero).
STRING RecordText(REGISTRY &record, const char *value) {
  STRING text;
  if (!record.Read(value, text) || text.IsEmpty() || text.Ptr()[0] == 0)
    return STRING();
  return text;
}

// The product key and what its uninstall record says; the record is only read, never created. A key that
// would reach into other keys, or an empty install folder, counts as missing.
void ReadUninstallRecord() {
  UninstallKey = GetArgValue("REMOVE", 0);
  if (UninstallKey.IsEmpty())
    return;
  if (!IsValidProductKey(UninstallKey)) {
    LOGIT("SETUP::Uninstall key '%s' names no product key of its own\n", UninstallKey.Ptr());
    UninstallAppName = UninstallKey;
    UninstallKey = STRING();
    return;
  }
  REGISTRY record(HKEY_LOCAL_MACHINE, UNINSTALLRECORD_BASEKEY, UninstallKey.Ptr(), REGISTRY_READ);
  UninstallDir = RecordText(record, UNINSTALLVALUE_PATH);
  UninstallAppName = RecordText(record, UNINSTALLVALUE_APPNAME);
  if (UninstallAppName.IsNull())
    UninstallAppName = UninstallKey;
  LOGIT("SETUP::Uninstall key '%s' folder '%s' name '%s'\n", UninstallKey.Ptr(), Ptr(UninstallDir),
        UninstallAppName.Ptr());
}

// The product's uninstall mutex: one uninstaller per product. The relocated copy may find the name still
// held by the process that started it and waits a moment for it to end.
class UNINSTALLGUARD {
public:
  explicit UNINSTALLGUARD(const STRING &appname) : Name(MUTEX_PREFIX + STRING(Ptr(appname))) {}

  BOOL Claim(int waitms) {
    for (int waited = 0;; waited += HANDOVER_POLL_MS) {
      Mutex.reset(new MUTEXSEM(FALSE, Name.Ptr()));
      if (!Mutex->AlreadyExisted())
        return TRUE;
      Mutex.reset();
      if (waited >= waitms) {
        LOGIT("SETUP::Uninstall another uninstaller holds %s\n", Name.Ptr());
        return FALSE;
      }
      Sleep(HANDOVER_POLL_MS);
    }
  }
  void Give() { Mutex.reset(); }

private:
  STRING Name;
  std::unique_ptr<MUTEXSEM> Mutex;
};

// Starts the relocated copy; TRUE when it runs and this process is done. Its mutex is given up first, so
// that the copy finds the name free; when the copy cannot be started this process claims it back.
BOOL HandOver(const char *programpath, UNINSTALLGUARD &guard, BOOL *goon) {
  RELOCATION relocation;
  *goon = TRUE;
  if (!relocation.Prepare(programpath, UninstallDir))
    return FALSE;
  guard.Give();
  STRING arguments = "-remove \"" + UninstallKey + "\" -final";
  if (relocation.Start(arguments))
    return TRUE;
  relocation.Discard();
  *goon = guard.Claim(0);
  return FALSE;
}

NEWSETUPHOOKFUNC UninstallHook(NEWSETUPHOOKFUNC current) {
  if (UninstallKey == "QOR5")
    return NewSetupHookQor5;
  if (UninstallKey == "QOR6")
    return NewSetupHookQor6;
  return current;
}

void RunUninstallWizard(SETUPSTEP *steps, const STRING &caption) {
  fpNewSetupHook = UninstallHook(fpNewSetupHook);
  SETUPDIALOGBOX wizard(caption.Ptr(), Text(IDS_UNINSTALL_ASK_CANCEL).Ptr(), -1, -1);
  if (fpNewSetupHook)
    fpNewSetupHook(3, 0, reinterpret_cast<intptr_t>(wizard.Hwnd()), 0, 0, const_cast<char *>(UninstallKey.Ptr()));
  wizard.fpStepHook = fpNewSetupHook;
  int finished = wizard.RunSteps(steps, STEPFINISH);
  LOGIT("SETUP::Uninstall wizard returned %d\n", finished);
  if (fpNewSetupHook)
    fpNewSetupHook(4, 0, 0, 0, 0, nullptr);
}

void RunLauncher(const char *programpath) {
  SETUPSTEP steps[UNINSTALL_STEPCOUNT];
  BuildUninstallSteps(steps);
  ReadUninstallRecord();
  STRING caption = Text(IDS_UNINSTALL_CAPTION);
  caption.Replace("OrLix", Ptr(UninstallAppName), TRUE);
  BOOL final = TestArg("FINAL");
  UNINSTALLGUARD guard(UninstallAppName);
  if (!guard.Claim(final ? HANDOVER_MS : 0))
    return;
  if (UninstallDir.IsEmpty() || UninstallKey.IsEmpty()) {
    ErrorMsgBox(nullptr, MISSING_TITLE, MISSING_TEXT);
    return;
  }
  if (!final) {
    STRING question = Text(IDS_UNINSTALL_CONFIRM);
    question.Replace("$PROGRAM", UninstallAppName.Ptr(), TRUE);
    if (!YesNoMsgBox(nullptr, caption.Ptr(), question.Ptr()))
      return;
    BOOL goon;
    if (HandOver(programpath, guard, &goon) || !goon)
      return;
    InfoMsgBox(nullptr, LOCAL_TITLE, LOCAL_TEXT);
  }
  RunUninstallWizard(steps, caption);
}

} // namespace

void BuildUninstallSteps(SETUPSTEP *steps) {
  const SETUPSTEP table[] = {
      {STEPUNINSTALL, IDS_UNINSTALL_FEEDBACK_HEADING, IDS_UNINSTALL_FEEDBACK_DESCRIPTION, IDD_FEEDBACK, 0, FeedbackPage,
       0},
      {STEPREMOVEMODE, IDS_REMOVEMODE_HEADING, IDS_REMOVEMODE_DESCRIPTION, IDD_REMOVEMODE, 0, RemoveModePage, 0},
      {STEPFINISH, IDS_REMOVE_HEADING, IDS_REMOVE_DESCRIPTION, IDD_REMOVEPAGE, 0, RemovePage, 0},
  };
  FillSteps(steps, UNINSTALL_STEPCOUNT, table, sizeof(table) / sizeof(table[0]));
}

void Uninstall(const char *programpath) {
  RunLauncher(programpath);
  // Whatever ended the run, the relocated copy's folder goes at the next restart.
  if (TestArg("FINAL"))
    ScheduleRelocationRemoval(programpath);
}

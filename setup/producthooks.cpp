// The built-in QOR hooks: their choice by version, their trace and the pages they insert.
#include "setup/producthooks.h"

#include <stdlib.h>
#include <string.h>

#include "framework/app/orlix.h"
#include "lang/resource_ids.h"
#include "setup/installsteps.h"
#include "setup/qorproduct.h"

namespace {

// The usage page and the data-folder page go before the last advertising step.
void InsertQorPages(SETUPSTEP *steps, const char *source, int finishline, int advline) {
  int n = 0;
  while (steps[n].idstep != 0)
    n++;
  int k = n;
  for (int i = 0; i < n; i++)
    if (steps[i].idstep == STEPADV)
      k = i;
  memmove(&steps[k + 2], &steps[k], static_cast<size_t>(n - k) * sizeof(SETUPSTEP));
  AssertionReport(steps[n + 1].idstep == STEPFINISH, "steps[idend+1].idstep==STEPFINISH", source, finishline, nullptr,
                  FALSE);
  steps[k] = {STEPUSAGE, IDS_QOR_USAGE_HEADING, IDS_QOR_USAGE_DESCRIPTION, IDD_QOR_USAGE, 0, SkippedPage, 0};
  steps[k + 1] = {STEPDATAFOLDER, IDS_QOR_DATAFOLDER_HEADING, IDS_QOR_DATAFOLDER_DESCRIPTION, IDD_QOR_DATAFOLDER, 0,
                  SkippedPage, 0};
  AssertionReport(steps[k + 2].idstep == STEPADV, "steps[idadv].idstep==STEPADV", source, advline, nullptr, FALSE);
}

void TraceQor(int32_t event, int32_t value, void *object) {
  LOGIT("SETUP::NewSetupHookQOR %d %d %p\n", static_cast<int>(event), static_cast<int>(value), object);
}

// The Start-menu folder of an older version in the same folder, found at event 9 for event 10.
STRING OldStartMenu[2];

// What versions 5 and 6 do alike after the pages: older entries, the data folder on uninstall, the start.
void ActOnLaterEvents(int version, int32_t event, intptr_t a, void *object) {
  STRING &oldstartmenu = OldStartMenu[version == 5 ? 0 : 1];
  if (event == 9)
    oldstartmenu = QorOlderStartMenu(version);
  else if (event == 10)
    QorRemoveOlderEntries(version, oldstartmenu);
  else if (event == 11)
    QorOfferDataFolderRemoval(version, reinterpret_cast<HWND>(a), reinterpret_cast<intptr_t>(object));
  else if (event == 13)
    QorStartProduct();
}

} // namespace

int __stdcall NewSetupHookQor4(int32_t event, int32_t value, intptr_t, intptr_t, intptr_t, void *object) {
  TraceQor(event, value, object);
  return 1;
}

int __stdcall NewSetupHookQor5(int32_t event, int32_t value, intptr_t a, intptr_t, intptr_t, void *object) {
  TraceQor(event, value, object);
  if (event == 0 && object)
    InsertQorPages(static_cast<SETUPSTEP *>(object), "qorsetuphook5", 187, 211);
  ActOnLaterEvents(5, event, a, object);
  return 1;
}

int __stdcall NewSetupHookQor6(int32_t event, int32_t value, intptr_t a, intptr_t, intptr_t, void *object) {
  TraceQor(event, value, object);
  if (event == 0 && object)
    InsertQorPages(static_cast<SETUPSTEP *>(object), "qorsetuphook6", 246, 270);
  ActOnLaterEvents(6, event, a, object);
  return 1;
}

NEWSETUPHOOKFUNC ChooseInstallHook(const STRING &appname, const STRING &appversion) {
  if (!(appname == "QOR"))
    return NewSetupHookDummy;
  double version = appversion.IsEmpty() ? 4.0 : atof(appversion.Ptr());
  int chosen = version < 4.8 ? 4 : version < 5.6 ? 5 : 6;
  LOGIT("SETUP::ChooseInstallHook %s %s: version %d hook\n", appname.Ptr(), appversion.Ptr(), chosen);
  return chosen == 4 ? NewSetupHookQor4 : chosen == 5 ? NewSetupHookQor5 : NewSetupHookQor6;
}

// The built-in QOR hooks: their choice by version, their trace, the pages they insert and the events each
// generation acts on.
#include "setup/producthooks.h"

#include <stdlib.h>
#include <string.h>

#include "framework/app/orlix.h"
#include "lang/resource_ids.h"
#include "setup/installsteps.h"
#include "setup/qorhooks.h"
#include "setup/qorproduct.h"

namespace {

// The usage page and the data-folder page go before the last advertising step.
void InsertQorPages(SETUPSTEP *steps, const char *source, int finishline, int advline, SETUPSTEPCALLBACK usage,
                    SETUPSTEPCALLBACK datafolder) {
  // n counts the records before the first blank one. FillSteps leaves blank spares there, and the
  // shift below needs two of them. With the install table, n is 7 and STEPADV is at 5, so records
  // 5 and 6 move to 7 and 8. The new pages then fill 5 and 6.
  int n = 0;
  while (steps[n].idstep != 0)
    n++;
  // With no STEPADV, k stays n: nothing moves, and the pages are appended after the last step.
  int k = n;
  for (int i = 0; i < n; i++)
    if (steps[i].idstep == STEPADV)
      k = i;
  // memmove because the two ranges overlap when more than two records move.
  memmove(&steps[k + 2], &steps[k], static_cast<size_t>(n - k) * sizeof(SETUPSTEP));
  // Holds only when the finish step was the last record before the spares; in the example above it
  // checks record 8.
  AssertionReport(steps[n + 1].idstep == STEPFINISH, "steps[idend+1].idstep==STEPFINISH", source, finishline, nullptr,
                  FALSE);
  steps[k] = {STEPUSAGE, IDS_QOR_USAGE_HEADING, IDS_QOR_USAGE_DESCRIPTION, IDD_QOR_USAGE, 0, usage, 0};
  steps[k + 1] = {STEPDATAFOLDER, IDS_QOR_DATAFOLDER_HEADING, IDS_QOR_DATAFOLDER_DESCRIPTION, IDD_QOR_DATAFOLDER, 0,
                  datafolder, 0};
  // Without an advertising step this sees a blank record and reports.
  AssertionReport(steps[k + 2].idstep == STEPADV, "steps[idadv].idstep==STEPADV", source, advline, nullptr, FALSE);
}

void TraceQor(int32_t event, int32_t value, void *object) {
  LOGIT("SETUP::NewSetupHookQOR %d %d %p\n", static_cast<int>(event), static_cast<int>(value), object);
}

HWND Window(intptr_t handle) { return reinterpret_cast<HWND>(handle); }

// The events versions 5 and 6 share; what differs is in their variant.
void DispatchQor(const QORVARIANT &variant, int32_t event, int32_t value, intptr_t a, intptr_t b, void *object) {
  // The variant's state outlives a single call, so a value set by one event can be used by a later
  // one.
  QORSTATE &state = *variant.State;
  switch (event) {
  case 1:
    if (variant.Version == 6)
      QorFindEarlierV6(state, value);
    else
      QorFindEarlierV5(state, value);
    break;
  case 5:
    if (value == STEPDIRECTORY)
      QorDirectoryHint(variant, Window(b));
    break;
  case 6:
    if (value == STEPDIRECTORY)
      state.ExistingInstall = QorExistingInstall(variant, Window(b));
    break;
  // Event 9 has to come before event 10, because 10 removes entries using the start-menu value
  // that 9 stores.
  case 9:
    state.OldStartMenu = QorOlderStartMenu(variant.Version);
    break;
  case 10:
    QorRemoveOlderEntries(variant.Version, state.OldStartMenu);
    break;
  case 11:
    // The object pointer is handed on as an integer.
    QorOfferDataFolderRemoval(variant.Version, Window(a), reinterpret_cast<intptr_t>(object));
    break;
  case 13:
    QorStartProduct();
    break;
  default:
    break;
  }
}

} // namespace

// Version 4 inserts no pages and acts only on events 1, 8 and 6 for the directory step. Like the
// other hooks, it always returns 1.
int __stdcall NewSetupHookQor4(int32_t event, int32_t value, intptr_t, intptr_t b, intptr_t, void *object) {
  TraceQor(event, value, object);
  if (event == 1)
    QorFindEarlierV4(Qor4State);
  else if (event == 6 && value == STEPDIRECTORY)
    QorAskSettingsV4(Qor4State, Window(b));
  else if (event == 8)
    QorCopySettingsV4(Qor4State);
  return 1;
}

int __stdcall NewSetupHookQor5(int32_t event, int32_t value, intptr_t a, intptr_t b, intptr_t, void *object) {
  TraceQor(event, value, object);
  // Event 0 carries the step array. Without an array, event 0 falls to DispatchQor, where no case
  // matches it.
  if (event == 0 && object)
    InsertQorPages(static_cast<SETUPSTEP *>(object), "qorsetuphook5", 187, 211, Qor5UsagePage, Qor5DataFolderPage);
  else
    DispatchQor(Qor5Variant, event, value, a, b, object);
  return 1;
}

int __stdcall NewSetupHookQor6(int32_t event, int32_t value, intptr_t a, intptr_t b, intptr_t, void *object) {
  TraceQor(event, value, object);
  if (event == 0 && object)
    InsertQorPages(static_cast<SETUPSTEP *>(object), "qorsetuphook6", 246, 270, Qor6UsagePage, Qor6DataFolderPage);
  else
    DispatchQor(Qor6Variant, event, value, a, b, object);
  return 1;
}

NEWSETUPHOOKFUNC ChooseInstallHook(const STRING &appname, const STRING &appversion) {
  if (!(appname == "QOR"))
    return NewSetupHookDummy;
  // The whole text goes through atof. For example, "4.7" gives 4, "5.0" gives 5 and "5.6" gives 6.
  // "5.10" reads as 5.1, so it gives 5. An empty or non-numeric text gives 4.
  double version = appversion.IsEmpty() ? 4.0 : atof(appversion.Ptr());
  int chosen = version < 4.8 ? 4 : version < 5.6 ? 5 : 6;
  LOGIT("SETUP::ChooseInstallHook %s %s: version %d hook\n", appname.Ptr(), appversion.Ptr(), chosen);
  return chosen == 4 ? NewSetupHookQor4 : chosen == 5 ? NewSetupHookQor5 : NewSetupHookQor6;
}

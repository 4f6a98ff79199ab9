// The QOR hooks' usage page: the usage type and its variant decide the subsystems of the first configuration.
#include <windows.h>

#include "framework/os/filename.h"
#include "framework/os/osys_win32.h"
#include "framework/text/stringarray.h"
#include "lang/resource_ids.h"
#include "setup/qorhooks.h"
#include "setup/setupcfg.h"

namespace {

// Usage types 1 to 3 and 4 name their own subsystems; the variant fills the third code of both.
void SetSubsystems(QORSTATE &state, const STRING &variant) {
  int usage = state.UsageType.ToInt();
  state.Subsystems1 = usage >= 1 && usage <= 3 ? "12#" : usage == 4 ? "21#" : "11#";
  state.Subsystems2 = "11#";
  int index = variant.ToInt();
  char code = index == 0 ? '0' : index == 2 ? '2' : '1';
  state.Subsystems1[2] = code;
  state.Subsystems2[2] = code;
}

// "setup.cfg" may preset the choice and pass the page without showing it.
int RunConfigured(QORSTATE &state, STRING &variant, SETUPDIALOGBOX *wizard) {
  const STRING &usage = SetupCfg.Get("InstallQorUsageType");
  if (!usage.IsEmpty())
    state.UsageType = STRING(usage.ToInt());
  const STRING &misc = SetupCfg.Get("InstallQorUsageTypeMisc");
  if (!misc.IsEmpty())
    variant = STRING(misc.ToInt() - 1);
  return CfgNumber(SetupCfg, "InstallSkipQorUsageType") ? SETUPDIALOG_NEXT : wizard->RunPage();
}

// A repair, an update or a folder that already holds the product keeps its configuration: no page.
int UsagePage(const QORVARIANT &variant, SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  QORSTATE &state = *variant.State;
  if (InstallTypeChoice.ToInt() != 0 || state.ExistingInstall || FILENAME(InstallDir, STRING("admin.ini")).Exists())
    return SETUPDIALOG_SKIP;
  STRING choice("2");
  STRINGARRAY entries(OSYS::GetStringFromResource(IDS_QOR_USAGE_VARIANTS), "|");
  const int radios[] = {IDC_QOR_TYPE1, IDC_QOR_TYPE2, IDC_QOR_TYPE3, IDC_QOR_TYPE4, IDC_QOR_TYPE5};
  for (int i = 0; i < 5; i++)
    page->AddItem(new RADIOITEM(radios[i], &state.UsageType, i + 1));
  page->AddItem(new LISTITEM(IDC_QOR_VARIANTS, &choice, &entries));
  int result = variant.ReadsConfiguration ? RunConfigured(state, choice, wizard) : wizard->RunPage();
  if (result != SETUPDIALOG_CANCEL)
    SetSubsystems(state, choice);
  return result;
}

} // namespace

int Qor6UsagePage(SETUPDIALOGBOX *wizard, DATADIALOG *page) { return UsagePage(Qor6Variant, wizard, page); }

int Qor5UsagePage(SETUPDIALOGBOX *wizard, DATADIALOG *page) { return UsagePage(Qor5Variant, wizard, page); }

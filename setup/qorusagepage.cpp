// The QOR hooks' usage page: the usage type and its variant decide the subsystems of the first configuration.
#include <windows.h>

#include "framework/os/filename.h"
#include "framework/os/osys_win32.h"
#include "framework/text/stringarray.h"
#include "lang/resource_ids.h"
#include "setup/qoradmin.h"
#include "setup/qorhooks.h"
#include "setup/setupcfg.h"

namespace {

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
    QorSubsystemCodes(state.UsageType, choice.ToInt(), &state.Subsystems1, &state.Subsystems2);
  return result;
}

} // namespace

int Qor6UsagePage(SETUPDIALOGBOX *wizard, DATADIALOG *page) { return UsagePage(Qor6Variant, wizard, page); }

int Qor5UsagePage(SETUPDIALOGBOX *wizard, DATADIALOG *page) { return UsagePage(Qor5Variant, wizard, page); }

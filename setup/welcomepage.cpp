// The welcome page: product icon and title, an earlier installation, the optional dated warning and the
// install type (new installation, repair of the same version, update of an older one).
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/ui/wincontrols_win32.h"
#include "lang/resource_ids.h"
#include "setup/installsteps.h"
#include "setup/productkey.h"
#include "setup/setupcfg.h"

namespace {

const char WARNING_CONDITION[] = "ShowOnly=";

void ShowProductIcon(HWND wizard) {
  const STRING &idicon = SetupCfg.Get("IdIcon");
  if (idicon.IsEmpty())
    return;
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(idicon.ToInt() & 0xFFFF));
  if (icon)
    SendDlgItemMessageA(wizard, IDC_WIZARD_HEADERICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

// Which of types 1 (repair) and 2 (update) an earlier installation allows; presets the choice.
void OfferInstallTypes(BOOL *repair, BOOL *update) {
  STRING folder, version;
  *repair = *update = FALSE;
  if (!ReadProductValue("UninstallPath", folder) || folder.IsEmpty())
    return;
  *repair = *update = TRUE;
  if (!ReadProductValue("DisplayVersion", version) || version.IsEmpty())
    return;
  int order = CompareVersions(version, SetupCfg.Get("AppVersion"));
  if (order < 0) {
    InstallTypeChoice = STRING("2");
    *repair = FALSE;
  } else if (order == 0) {
    InstallTypeChoice = STRING("1");
    *update = FALSE;
  }
}

STRING Today() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  STRING text;
  text.Format("%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
  return text;
}

// "ShowOnly=<DATE" shows the warning until that date, "ShowOnly=>DATE" after it; the condition line goes.
STRING DatedWarning(const STRING &warning) {
  if (warning.Length() < 9 || !(warning.Left(9) == WARNING_CONDITION))
    return warning;
  STRING normalised = warning;
  normalised.Replace("\r\n", "\n", TRUE);
  STRING_SIZE_T end = -1;
  STRING condition = normalised.Find("\n", &end) ? normalised.Left(end) : normalised;
  STRING text = end >= 0 ? normalised.Right(normalised.Length() - end - 1) : STRING("");
  condition.CutLeft(9);
  char op = condition.IsEmpty() ? 0 : condition[0];
  STRING date = condition.Right(condition.Length() > 0 ? condition.Length() - 1 : 0);
  int later = StringCompareNoCase(Today().Ptr(), date.Ptr());
  if ((op == '<' && later > 0) || (op == '>' && later <= 0))
    return STRING("");
  return text;
}

STRING FirstLine(STRING text) {
  text.Replace("\r", "\n", TRUE);
  STRING_SIZE_T end;
  return text.Find("\n", &end) ? text.Left(end) : text;
}

} // namespace

int WelcomePage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  HWND window = wizard->Hwnd();
  ShowProductIcon(window);
  BOOL repair, update;
  OfferInstallTypes(&repair, &update);
  STRING warning = DatedWarning(SetupCfg.Get("WelcomeWarning"));
  if (!warning.IsEmpty())
    InfoMsgBox(page->Hwnd(), SetupCfg.Get("AppName").Ptr(), warning.Ptr());
  CONTROL(window, IDC_WIZARD_DESCRIPTION).SetText(FirstLine(SetupCfg.Get("WelcomeMsg")).Ptr());
  CONTROL heading(window, IDC_WIZARD_HEADING);
  heading.SetText((heading.GetText() + ProductTitle).Ptr());
  const int radios[] = {IDC_WELCOME_NEW, IDC_WELCOME_REPAIR, IDC_WELCOME_UPDATE};
  for (int i = 0; i < 3; i++)
    page->AddItem(new RADIOITEM(radios[i], &InstallTypeChoice, i));
  CONTROL(page->Hwnd(), IDC_WELCOME_REPAIR).Enable(repair);
  CONTROL(page->Hwnd(), IDC_WELCOME_UPDATE).Enable(update);
  // Only the three types exist: another number ("0" for none) would leave no type chosen, and the later
  // pages would take the run for neither a new installation nor a repair or an update.
  int forced = CfgNumber(SetupCfg, "InstallType");
  if (forced >= 1 && forced <= 3)
    InstallTypeChoice = STRING(forced - 1);
  else if (!SetupCfg.Get("InstallType").IsEmpty())
    LOGIT("SETUP::WelcomePage InstallType %s is no install type, ignored\n", SetupCfg.Get("InstallType").Ptr());
  CONTROL(window, IDC_WIZARD_NEXT).Enable(TRUE);
  if (CfgNumber(SetupCfg, "InstallSkipInstallType"))
    return SETUPDIALOG_NEXT;
  return wizard->RunPage();
}

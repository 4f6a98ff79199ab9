// The licence page: shows the agreement, prints it on request and lets the wizard go on only while the
// agreement box is ticked.
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/ui/datadialogitems.h"
#include "framework/ui/printer_win32.h"
#include "framework/ui/wincontrols_win32.h"
#include "lang/resource_ids.h"
#include "setup/licencepage.h"
#include "setup/licencetexts.h"
#include "setup/setupcfg.h"

namespace {

const int GEOCLASS_NATION_ID = 16;
const int NATION_AUSTRIA = 14;
const int NATION_GERMANY = 94;
const int NATION_SWITZERLAND = 223;
const int INSTALLTYPE_REPAIR = 1;

typedef LONG(WINAPI *GETUSERGEOID)(int geoclass);

// What the Print button needs while the page lives: the text, and one printer so that the device mode
// chosen in one print dialog is offered again in the next.
struct LICENSEPRINT {
  STRING Text;
  PRINTER Printer;
};

BOOL IsGermanSpeakingNation() {
  DLLINTERFACE kernel("kernel32", "GetUserGeoID");
  GETUSERGEOID getusergeoid = reinterpret_cast<GETUSERGEOID>(kernel.GetFunction());
  if (!getusergeoid)
    return FALSE;
  LONG nation = getusergeoid(GEOCLASS_NATION_ID);
  LOGIT("LICENSE::LanguageGroup nation %ld\n", static_cast<long>(nation));
  return nation == NATION_AUSTRIA || nation == NATION_GERMANY || nation == NATION_SWITZERLAND;
}

void PrintLicense(void *userdata, int, HWND page, STRING *) {
  LICENSEPRINT *print = static_cast<LICENSEPRINT *>(userdata);
  WINDOW owner(page);
  if (!print->Printer.PrinterDialog(&owner, nullptr, nullptr, -1, nullptr, FALSE, FALSE, nullptr)) {
    LOGIT("LICENSE::Print cancelled\n");
    return;
  }
  print->Printer.SetFont("Courier New", 12, FALSE, FALSE, FALSE, 1252);
  print->Printer.SetMargins(25, 25, 15, 20);
  print->Printer.StartDoc("ORDER", FALSE);
  print->Printer.NewPage();
  print->Printer.WriteText(print->Text.Ptr());
  print->Printer.EndDoc();
  LOGIT("LICENSE::Print %d pages\n", print->Printer.GetPageCount());
}

// A disabled Next must not keep the default look; Enter then passes nothing.
void DisableNext(HWND wizard) {
  CONTROL next(wizard, IDC_WIZARD_NEXT);
  SendMessageA(next.Hwnd(), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  next.Enable(FALSE);
  next.Invalidate(nullptr, TRUE);
}

// Next follows the agreement box and is the default once enabled, so that Enter goes on from the box;
// the message then takes its normal course.
void EnableNextByAgreement(HWND page) {
  HWND wizard = GetParent(page);
  BOOL agreed = CONTROL(page, IDC_LICENSE_AGREE).GetCheck() == BST_CHECKED;
  CONTROL next(wizard, IDC_WIZARD_NEXT);
  if (!agreed == !next.IsEnabled())
    return;
  if (!agreed) {
    DisableNext(wizard);
    return;
  }
  next.Enable(TRUE);
  SendMessageA(wizard, SETUPDIALOG_MSG_DEFAULT, IDC_WIZARD_NEXT, 0);
}

LRESULT CALLBACK LicenseHook(HWND page, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_COMMAND)
    EnableNextByAgreement(page);
  return 0;
}

} // namespace

int LicenseLanguageGroup() {
  int group = OSYS::GetStringFromResource(IDS_LICENSE_LANGUAGE_GROUP).ToInt();
  if (IsGermanSpeakingNation())
    group = LICENSE_GROUP_GERMAN;
  LOGIT("LICENSE::LanguageGroup %d\n", group);
  return group;
}

STRING LicenseText(int group, const STRING &product) {
  const char *file = group == LICENSE_GROUP_GERMAN   ? "LIZENZ.TXT"
                     : group == LICENSE_GROUP_FRENCH ? "LICENSEFR.TXT"
                                                     : "LICENSE.TXT";
  STRING text;
  if (!text.LoadText(file)) {
    LOGIT("LICENSE::Text no %s, the built-in text\n", file);
    text = STRING(group == LICENSE_GROUP_GERMAN ? LICENSETEXT_GERMAN : LICENSETEXT_ENGLISH);
  }
  text.Replace("$PROGRAM", product.Ptr(), TRUE);
  text.Replace("\r\n", "\n", TRUE);
  text.Replace("\n", "\r\n", TRUE);
  return text;
}

int LicensePage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  if (InstallTypeChoice.ToInt() == INSTALLTYPE_REPAIR)
    return SETUPDIALOG_SKIP;
  LICENSEPRINT print;
  print.Text = LicenseText(LicenseLanguageGroup(), SetupCfg.Get("AppName") + " " + SetupCfg.Get("AppVersion"));
  page->AddItem(new PUSHITEM(IDC_LICENSE_PRINT, nullptr, PrintLicense, &print, 0));
  ENTRYFIELD text(page->Hwnd(), IDC_LICENSE_TEXT);
  text.SetText(print.Text.Ptr());
  text.SetSel(0, 1);
  page->HookProc = LicenseHook;
  DisableNext(wizard->Hwnd());
  CONTROL agree(page->Hwnd(), IDC_LICENSE_AGREE);
  const STRING &preset = SetupCfg.Get("InstallLicenseAgree");
  if (!preset.IsEmpty())
    agree.SetCheck(preset.ToInt());
  int result;
  if (CfgNumber(SetupCfg, "InstallSkipLicense") && agree.GetCheck() == BST_CHECKED)
    result = SETUPDIALOG_SKIP;
  else
    result = wizard->RunPage();
  // The other pages expect Next as the wizard offers it.
  CONTROL(wizard->Hwnd(), IDC_WIZARD_NEXT).Enable(TRUE);
  return result;
}

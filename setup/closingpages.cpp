// The advertising page (an optional advertisement file) and the finish page (closing text and picture).
#include <windows.h>

#include <commctrl.h>

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/os/owned.h"
#include "framework/ui/wincontrols_win32.h"
#include "framework/ui/windraw_win32.h"
#include "lang/resource_ids.h"
#include "setup/installsteps.h"
#include "setup/setupcfg.h"

namespace {

// Replaces "$PROG" in the text of control id of window.
void FillProg(HWND window, int id, const STRING &name) {
  CONTROL control(window, id);
  STRING text = control.GetText();
  text.Replace("$PROG", name.Ptr(), TRUE);
  control.SetText(text.Ptr());
}

// A control's font for the time the page is shown: the old one comes back and the new one is deleted.
class PAGEFONT {
public:
  PAGEFONT(HWND page, int id, int points, BOOL bold)
      : Control(GetDlgItem(page, id)), Old(reinterpret_cast<HFONT>(SendMessageA(Control, WM_GETFONT, 0, 0))),
        Font(CreateScreenFont("Arial", points, bold, FALSE, FALSE, 1252)) {
    SendMessageA(Control, WM_SETFONT, reinterpret_cast<WPARAM>(Font.Get()), TRUE);
  }
  ~PAGEFONT() { SendMessageA(Control, WM_SETFONT, reinterpret_cast<WPARAM>(Old), FALSE); }
  PAGEFONT(const PAGEFONT &) = delete;
  PAGEFONT &operator=(const PAGEFONT &) = delete;

private:
  HWND Control;
  HFONT Old;
  OWNEDFONT Font;
};

// A teaser line: its text from the advertisement, else the template's text with the name filled in.
void SetTeaser(HWND page, int id, const STRING &text, const STRING &name) {
  if (text.IsEmpty())
    FillProg(page, id, name);
  else
    CONTROL(page, id).SetText(text.Ptr());
}

// The button shows the address as it is written ("&" joins a query's parts) and opens it. Without an
// address there is nothing to open: the button goes.
void ShowAddress(DATADIALOG *page, STRING &url) {
  CONTROL button(page->Hwnd(), IDC_ADVERTISE_URL);
  if (url.IsEmpty()) {
    button.Show(FALSE);
    return;
  }
  STRING caption(url);
  caption.Replace("&", "&&", TRUE);
  button.SetText(caption.Ptr());
  page->AddItem(new PUSHITEM(IDC_ADVERTISE_URL, &url, PushRunProgram, nullptr, 0));
}

} // namespace

int AdvertisePage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  HASH advert;
  const STRING &file = SetupCfg.Get("Advertise");
  if (file.IsEmpty() || !advert.Load(file.Ptr()))
    return SETUPDIALOG_NEXT;
  ApplyLanguageSuffix(advert, OSYS::GetStringFromResource(IDS_CONFIG_LANGUAGE_SUFFIX).Ptr());
  const STRING &appname = SetupCfg.Get("AppName");
  STRING product = advert.Get("Product");
  FillProg(wizard->Hwnd(), IDC_WIZARD_HEADING, appname);
  FillProg(wizard->Hwnd(), IDC_WIZARD_DESCRIPTION, product);
  HWND window = page->Hwnd();
  PAGEFONT first(window, IDC_ADVERTISE_TEASER1, 12, TRUE), second(window, IDC_ADVERTISE_TEASER2, 9, TRUE);
  PAGEFONT description(window, IDC_ADVERTISE_DESCRIPTION, 8, FALSE);
  SetTeaser(window, IDC_ADVERTISE_TEASER1, advert.Get("Teaser1"), appname);
  SetTeaser(window, IDC_ADVERTISE_TEASER2, advert.Get("Teaser2"), product);
  CONTROL(window, IDC_ADVERTISE_DESCRIPTION).SetText(advert.Get("Description").Ptr());
  static STRING url;
  url = advert.Get("Url");
  ShowAddress(page, url);
  if (CfgNumber(SetupCfg, "InstallSkipAdvertise"))
    return SETUPDIALOG_NEXT;
  return wizard->RunPage();
}

int FinishPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  FillProg(wizard->Hwnd(), IDC_WIZARD_DESCRIPTION, SetupCfg.Get("AppName"));
  CONTROL(page->Hwnd(), IDC_FINISH_TEXT).SetText(SetupCfg.Get("FinishMsg").Ptr());
  // Red stands for the background: it takes the dialog colour of the running colour scheme.
  COLORMAP background = {RGB(255, 0, 0), GetSysColor(COLOR_BTNFACE)};
  OWNEDBITMAP picture(CreateMappedBitmap(GetModuleHandleA(nullptr), IDB_HEADER, 0, &background, 1));
  CONTROL image(page->Hwnd(), IDC_FINISH_PICTURE);
  image.RemoveStyle(SS_TYPEMASK | SS_CENTERIMAGE);
  image.AddStyle(SS_BITMAP);
  SendMessageA(image.Hwnd(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.Get()));
  int result = wizard->RunPage();
  SendMessageA(image.Hwnd(), STM_SETIMAGE, IMAGE_BITMAP, 0);
  return result;
}

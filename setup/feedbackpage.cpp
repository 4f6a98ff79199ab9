// The uninstall's feedback page: a text field, and a button that mails its text to the address the
// product's uninstall record names.
#include "setup/feedbackpage.h"

#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/net/email.h"
#include "framework/os/osys_win32.h"
#include "framework/os/registry.h"
#include "framework/ui/datadialogs.h"
#include "framework/ui/wincontrols_win32.h"
#include "lang/resource_ids.h"
#include "setup/setupstate.h"
#include "setup/uninstallrecord.h"
#include "setup/uninstallsteps.h"

namespace {

const int FEEDBACK_MAXLENGTH = 1024;
const char DEFAULT_VERSION[] = "0.00";

// The text lives only while the page is shown.
STRING FeedbackText;

// A value of the product's record, or fallback when it is missing or empty. The record is only read: the
// page must not create one.
STRING RecordValue(const char *name, const char *fallback) {
  STRING text;
  if (!UninstallKey.IsEmpty()) {
    REGISTRY record(HKEY_LOCAL_MACHINE, UNINSTALLRECORD_BASEKEY, UninstallKey.Ptr(), REGISTRY_READ);
    if (record.IsOpen() && record.Read(name, text) && !text.IsEmpty())
      return text;
  }
  return STRING(fallback);
}

// Builds a fresh mail on every press, so that edits made in an earlier send dialog do not stay.
void SendFeedback(void *, int textid, HWND page, STRING *) {
  STRING text = CONTROL(page, textid).GetText();
  STRING version = RecordValue(UNINSTALLVALUE_VERSION, DEFAULT_VERSION);
  STRING receiver, server;
  if (!FeedbackAddress(RecordValue(UNINSTALLVALUE_EMAIL, FEEDBACK_DEFAULT_EMAIL), &receiver, &server)) {
    LOGIT("SETUP::FeedbackPage no valid feedback address for %s\n", UninstallKey.IsNull() ? "" : UninstallKey.Ptr());
    return;
  }
  STRING sender = "anonymous@" + receiver.Mid(receiver.Pos("@") + 1);
  STRING subject = (UninstallAppName.IsNull() ? STRING("") : UninstallAppName) + " V" + version + " uninstall";
  STRING caption = OSYS::GetStringFromResource(IDS_FEEDBACK_MAIL_CAPTION).Token(0, "|", TOKEN_NOTNULL);
  EMAIL mail(sender.Ptr(), receiver.Ptr(), subject.Ptr(), text.Ptr(), server.Ptr());
  // Owned by the wizard: it cannot move on, and so destroy this page, while the dialog runs.
  mail.SendMailDialog(GetAncestor(page, GA_ROOT), IDD_SENDMAIL, caption.Ptr());
}

} // namespace

BOOL FeedbackAddress(const STRING &setting, STRING *receiver, STRING *server) {
  *receiver = setting.Token(0, ";", TOKEN_NOTNULL);
  *server = setting.Token(1, ";", TOKEN_NOTNULL);
  return receiver->Find("@") && server->Find(".");
}

int FeedbackPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_SETUP));
  if (icon)
    SendDlgItemMessageA(wizard->Hwnd(), IDC_WIZARD_HEADERICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  FeedbackText = STRING("");
  page->AddItem(new ENTRYITEM(IDC_FEEDBACK_TEXT, &FeedbackText, FEEDBACK_MAXLENGTH));
  page->AddItem(new PUSHITEM(IDC_FEEDBACK_SEND, nullptr, SendFeedback, nullptr, IDC_FEEDBACK_TEXT));
  page->AddDisableItem(nullptr, IDC_FEEDBACK_SEND, nullptr, IDC_FEEDBACK_TEXT, DEPEND_CLEAR, "");
  SendMessageA(wizard->Hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(page->Hwnd(), IDC_FEEDBACK_TEXT)),
               TRUE);
  return wizard->RunPage();
}

// The send dialog: the mail's fields bound to the controls, and the send button's action with its boxes.
#include "framework/net/email.h"

#include "framework/app/approot.h"
#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/ui/datadialogs.h"

// The mail's receiver, sender, subject and body are copied into local strings that only seed the
// box's entry fields. SendAction, hung on the send button with the EMAIL as its data, copies the
// controls' current texts into the mail itself and sends it, so the mail's fields change only when
// send is pressed. Sent is cleared before the box runs and set by a successful send, and the
// method returns it. Texts come from a list split at "|" and chosen by locale.
#define SENDMAIL_ADDRESSCHARS 128
#define SENDMAIL_BODYCHARS 8192
#define SENDMAIL_MINBODY 4

namespace {

// The dialog's own texts, by index: connection title and question, sending, sent, error prefix,
// error box ("$error" is the outcome), and the closing button's text.
const char ENGLISHTEXTS[] =
    "Internet Connection|Please press OK when an Internet connection is available|Sending mail ...|"
    "Your mail has been sent. Thank you!|Error: |An error occurred ($error)!\r\rPlease try the send button again "
    "or use fax/mail or your own email program to send the text.|Done";
const char GERMANTEXTS[] =
    "Internet Verbindung|Bitte klicken Sie auf OK, wenn Sie eine Internetverbindung hergestellt haben.|"
    "Sende eMail ...|Die eMail wurde verschickt. Vielen Dank!|Fehler: |Es ist ein Fehler aufgetreten ($error).\r\r"
    "Bitte versuchen Sie es noch einmal oder schicken Sie den Text per Post, Fax oder mit Ihrem eigenen eMail "
    "Programm.|Fertig";

// Indices into the "|" lists, in the order of their texts.
enum { TEXT_TITLE, TEXT_CONNECT, TEXT_SENDING, TEXT_SENT, TEXT_ERROR, TEXT_ERRORBOX, TEXT_DONE };

STRING Text(int index) {
  return STRING(GetLocale() == LOCALE_ID_GERMAN ? GERMANTEXTS : ENGLISHTEXTS).Token(index, "|", TOKEN_NOTNULL);
}

void SetStatus(HWND dialog, const STRING &text) {
  CONTROL status(dialog, EMAIL_IDC_STATUS);
  status.SetText(text.Ptr());
  // The dialogue with the server blocks this thread: show the line now.
  UpdateWindow(status.Hwnd());
}

void SendAction(void *userdata, int, HWND dialog, STRING *) {
  EMAIL &mail = *static_cast<EMAIL *>(userdata);
  *mail.Receivers.Get(0) = CONTROL(dialog, EMAIL_IDC_RECEIVER).GetText();
  mail.Sender = CONTROL(dialog, EMAIL_IDC_SENDER).GetText();
  mail.Subject = CONTROL(dialog, EMAIL_IDC_SUBJECT).GetText();
  mail.Body = CONTROL(dialog, EMAIL_IDC_BODY).GetText();
  // Both buttons stay disabled while the blocking send runs, so it cannot be started twice nor the
  // box closed midway.
  CONTROL send(dialog, EMAIL_IDC_SEND), close(dialog, IDCANCEL);
  send.Enable(FALSE);
  close.Enable(FALSE);
  // A body under four characters sends nothing and shows no box; only the close button comes back.
  if (mail.Body.Length() >= SENDMAIL_MINBODY) {
    // The box's caption titles the result boxes.
    STRING caption = WINDOW(dialog).GetText();
    InfoMsgBox(dialog, Text(TEXT_TITLE).Ptr(), Text(TEXT_CONNECT).Ptr());
    SetStatus(dialog, Text(TEXT_SENDING));
    STRING outcome;
    if (mail.Send(&outcome)) {
      SetStatus(dialog, Text(TEXT_SENT));
      InfoMsgBox(dialog, caption.Ptr(), Text(TEXT_SENT).Ptr());
      mail.Sent = 1;
    } else {
      SetStatus(dialog, Text(TEXT_ERROR) + outcome);
      STRING message = Text(TEXT_ERRORBOX);
      message.Replace("$error", outcome.Ptr(), 1);
      ErrorMsgBox(dialog, caption.Ptr(), message.Ptr());
      // Only after an error can the user send again; after success the send button stays off.
      send.Enable(TRUE);
    }
  }
  close.Enable(TRUE);
  close.SetText(Text(TEXT_DONE).Ptr());
}

} // namespace

int EMAIL::SendMailDialog(HWND owner, int templateid, const char *caption) {
  // Receivers gets an empty first entry when it has none, since SendAction writes the receiver to
  // entry 0.
  STRING receiver = Receivers.Count() ? *Receivers.Get(0) : STRING("");
  if (!Receivers.Count())
    Receivers.Add(receiver);
  STRING sender = Sender, subject = Subject, body = Body, parameter("");
  LOGIT("EMAIL::SendMailDialog template %d, owner %p\n", templateid, static_cast<void *>(owner));
  DATADIALOGBOX box(templateid, WINDOW(owner), nullptr);
  box.SetText(StringCheckNull(caption, "SendMailDialog"));
  box.AddItem(new ENTRYITEM(EMAIL_IDC_RECEIVER, &receiver, SENDMAIL_ADDRESSCHARS));
  box.AddItem(new ENTRYITEM(EMAIL_IDC_SENDER, &sender, SENDMAIL_ADDRESSCHARS));
  box.AddItem(new ENTRYITEM(EMAIL_IDC_SUBJECT, &subject, SENDMAIL_ADDRESSCHARS));
  box.AddItem(new ENTRYITEM(EMAIL_IDC_BODY, &body, SENDMAIL_BODYCHARS));
  box.AddItem(new PUSHITEM(EMAIL_IDC_SEND, &parameter, SendAction, this, 0));
  // The receiver can be seen but not edited.
  SendDlgItemMessageA(box.Hwnd(), EMAIL_IDC_RECEIVER, EM_SETREADONLY, TRUE, 0);
  // Enter in the body makes a new line rather than pressing the default button.
  CONTROL(box.Hwnd(), EMAIL_IDC_BODY).AddStyle(ES_WANTRETURN);
  CONTROL(box.Hwnd(), IDCANCEL).SetText(GetLocale() == LOCALE_ID_GERMAN ? "Abbruch" : "Cancel");
  // The user comes to write: the text field takes the focus once the box is shown.
  PostMessageA(box.Hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(box.Hwnd(), EMAIL_IDC_BODY)), TRUE);
  // Set to 1 only by a successful send from SendAction while the box runs.
  Sent = 0;
  box.Process(FALSE);
  LOGIT("EMAIL::SendMailDialog done, sent= %d\n", Sent);
  return Sent;
}

// The SMTP dialogue of EMAIL: greeting, EHLO or HELO, authentication, envelope, data and QUIT.
#include <string.h>
// Winsock's header goes before the Windows header that the mail's header brings.
#include <winsock2.h>

#include <memory>

#include "framework/app/orlix.h"
#include "framework/net/email.h"
#include "framework/net/smtpreply.h"
#include "framework/net/tcpio.h"
#include "framework/text/md5.h"

#define SMTP_FURTHERLINES 5000
#define SMTP_DATAENDTIMEOUT 20000
#define SMTP_QUITTIMEOUT 5000
#define SMTP_DISCARDCHUNK 256
// The longest line of the data that servers must take (RFC 5321 4.5.3.1.6): careful ones refuse
// the whole message for a longer one.
#define SMTP_MAXLINE 998

namespace {

const char TIMEOUTTEXT[] = "Timeout reading server reply";

BOOL IsAnonymous(const STRING &sender) { return sender.IsEmpty() || sender == "anonymous"; }

// Appends one line of the text as lines of the data: without trailing blanks and carriage returns, a
// leading "." doubled (the server removes it again, so that no line can end the data early), and a
// line too long for the server broken at its last blank that fits, or where it must.
void AppendDataLine(STRING &data, STRING line) {
  for (;;) {
    line.Strip('R', " \r");
    STRING_SIZE_T room = SMTP_MAXLINE - (line.Ptr()[0] == '.' ? 1 : 0);
    STRING_SIZE_T cut = line.Length() > room ? room : line.Length();
    while (cut < line.Length() && cut > 0 && line.Ptr()[cut] != ' ')
      cut--;
    if (cut == 0)
      cut = room;
    if (line.Ptr()[0] == '.')
      data.Append(".");
    data.Append(STRING(line.Left(cut)).Strip('R', " ")).Append("\r\n");
    if (cut >= line.Length())
      return;
    line = line.Mid(cut + (line.Ptr()[cut] == ' ' ? 1 : 0));
  }
}

// One connection's exchange of commands and replies. Every reply has one deadline and a line cap,
// so that no server can hold the caller longer than the command's time-out.
class SMTPDIALOGUE {
public:
  SMTPDIALOGUE(EMAIL &mail, BASEIO *device, int timeout) : Mail(mail), Device(device), Timeout(timeout) {}

  // Each step FALSE when the dialogue ends; Outcome then tells why.
  BOOL Greeting() { return ReadReply(Timeout, Timeout); }
  BOOL Hello();
  BOOL Authenticate();
  BOOL Envelope();
  BOOL Data(const STRING &message);
  void Quit();

  STRING Outcome;

private:
  BOOL Command(const char *command, int timeout, BOOL secret = FALSE);
  BOOL Expect(const char *command, int low, int high, BOOL secret = FALSE);
  BOOL ReadReply(int timeout, int furtherlines);
  BOOL ReadReplyLine(uint64_t deadline, int linetimeout);
  BOOL DiscardRestOfLine(uint64_t deadline);
  BOOL TimedOut();
  BOOL Refused();
  BOOL AuthCramMd5();
  BOOL AuthLogin();

  EMAIL &Mail;
  BASEIO *Device;
  int Timeout;
  SMTPREPLY Reply;
  STRING Refusal; // the last whole reply when it refused, else empty
};

// A server that refused and then hung up has said why the dialogue ends: that is the user's answer.
BOOL SMTPDIALOGUE::TimedOut() {
  Outcome = !Refusal.IsEmpty() && !Device->IsOnline() ? Refusal : STRING(TIMEOUTTEXT);
  return FALSE;
}

BOOL SMTPDIALOGUE::Refused() {
  Outcome = Reply.Text();
  return FALSE;
}

// A line longer than the buffer loses its rest, so that the next read starts at the next line.
BOOL SMTPDIALOGUE::DiscardRestOfLine(uint64_t deadline) {
  char scratch[SMTP_DISCARDCHUNK];
  for (;;) {
    uint64_t now = BaseioClock();
    int n = sizeof(scratch);
    if (now >= deadline || !Device->Read(scratch, &n, static_cast<int>(deadline - now), "\n"))
      return FALSE;
    if (scratch[n - 1] == '\n')
      return TRUE;
  }
}

BOOL SMTPDIALOGUE::ReadReplyLine(uint64_t deadline, int linetimeout) {
  uint64_t now = BaseioClock();
  if (now >= deadline)
    return FALSE;
  int wait = deadline - now < static_cast<uint64_t>(linetimeout) ? static_cast<int>(deadline - now) : linetimeout;
  char line[SMTPREPLY_LINESIZE];
  int n = SMTPREPLY_LINESIZE - 1;
  if (!Device->Read(line, &n, wait, "\n"))
    return FALSE;
  if (line[n - 1] != '\n' && n == SMTPREPLY_LINESIZE - 1 && !DiscardRestOfLine(deadline))
    return FALSE;
  if (!Reply.AddLine(line, static_cast<size_t>(n)))
    return FALSE;
  LOGIT("EMAIL::SendMail reply %s\n", Reply.Text());
  return TRUE;
}

BOOL SMTPDIALOGUE::ReadReply(int timeout, int furtherlines) {
  Reply.Clear();
  uint64_t deadline = BaseioClock() + static_cast<uint64_t>(timeout);
  for (int linetimeout = timeout; !Reply.Complete(); linetimeout = furtherlines)
    if (!ReadReplyLine(deadline, linetimeout))
      return TimedOut();
  Refusal = Reply.Code() >= 400 ? STRING(Reply.Text()) : STRING("");
  return TRUE;
}

BOOL SMTPDIALOGUE::Command(const char *command, int timeout, BOOL secret) {
  BOOL written = secret ? TCP::WriteSecret(Device, command) : TCP::WriteCmd(Device, command, nullptr, 0, 0);
  if (!written)
    return TimedOut();
  return ReadReply(timeout, SMTP_FURTHERLINES);
}

BOOL SMTPDIALOGUE::Expect(const char *command, int low, int high, BOOL secret) {
  if (!Command(command, Timeout, secret))
    return FALSE;
  return Reply.IsCode(low, high) ? TRUE : Refused();
}

BOOL SMTPDIALOGUE::Hello() {
  STRING name = Mail.HeloName;
  if (name.IsEmpty())
    name = Mail.Receivers.Count() ? Mail.Receivers.Get(0)->Token(1, "@", TOKEN_REST) : STRING("");
  if (name.IsEmpty())
    name = EMAIL_MAKERDOMAIN;
  STRING argument = IsAnonymous(Mail.Sender) ? STRING(" anonymous") : STRING(" ") + name;
  if (!Command((STRING("EHLO") + argument).Ptr(), Timeout))
    return FALSE;
  if (Reply.Is2xx())
    return TRUE;
  // A server that does not know EHLO is greeted the old way, whatever it answers to that.
  return Command((STRING("HELO") + argument).Ptr(), Timeout);
}

BOOL SMTPDIALOGUE::AuthCramMd5() {
  if (!Expect("AUTH CRAM-MD5", 334, 334))
    return FALSE;
  const char *text = Reply.Text();
  STRING challenge = STRING(strlen(text) > 4 ? text + 4 : "").FromBase64();
  unsigned char digest[MD5_DIGESTSIZE];
  HmacMd5(Mail.Password.Ptr(), static_cast<size_t>(Mail.Password.Length()), challenge.Data(),
          static_cast<size_t>(challenge.Length()), digest);
  STRING raw;
  raw.Make(MD5_DIGESTSIZE, digest);
  STRING answer = (Mail.User + " " + raw.ToHex()).ToBase64(FALSE);
  return Expect(answer.Ptr(), 200, 299, TRUE);
}

BOOL SMTPDIALOGUE::AuthLogin() {
  return Expect("AUTH LOGIN", 334, 334) && Expect(Mail.User.ToBase64(FALSE).Ptr(), 334, 334, TRUE) &&
         Expect(Mail.Password.ToBase64(FALSE).Ptr(), 200, 299, TRUE);
}

BOOL SMTPDIALOGUE::Authenticate() {
  if (Mail.User.IsEmpty() || Mail.Password.IsEmpty())
    return TRUE;
  if (Reply.OffersCramMd5() && Mail.UseCramMd5)
    return AuthCramMd5();
  if (Reply.OffersLogin())
    return AuthLogin();
  return TRUE;
}

BOOL SMTPDIALOGUE::Envelope() {
  STRING from = Mail.Sender == "anonymous" ? STRING("") : Mail.Sender;
  if (!Expect((STRING("MAIL FROM:<") + from + ">").Ptr(), 200, 299))
    return FALSE;
  // Only the last receiver's answer decides: one refused address does not stop the others.
  for (int i = 0; i < Mail.Receivers.Count(); i++)
    if (!Command((STRING("RCPT TO:<") + *Mail.Receivers.Get(i) + ">").Ptr(), Timeout))
      return FALSE;
  if (!Reply.Is2xx())
    return Refused();
  return Expect("DATA", 200, 399);
}

BOOL SMTPDIALOGUE::Data(const STRING &message) {
  LOGIT("EMAIL::SendMail before writing the message\n");
  // A final line end makes sure that no text is left after the last one.
  STRING text = message;
  if (text.Length() == 0 || text.Ptr()[text.Length() - 1] != '\n')
    text.Append("\n");
  STRING data("");
  for (STRING_SIZE_T start = 0, end; (end = text.Pos("\n", start)) >= 0;) {
    AppendDataLine(data, text.Mid(start, end - start));
    start = end + 1;
    if (start < text.Length() && text.Ptr()[start] == '\r')
      start++;
  }
  if (!Device->Write(data.Ptr(), data.Length()) || !Command(".", SMTP_DATAENDTIMEOUT))
    return Outcome.IsEmpty() ? TimedOut() : FALSE;
  return Reply.Is2xx() ? TRUE : Refused();
}

void SMTPDIALOGUE::Quit() {
  STRING accepted = Reply.Text();
  Command("QUIT", SMTP_QUITTIMEOUT);
  Outcome = accepted;
}

} // namespace

int EMAIL::SendMail(const STRING &message, char *errortext, int size, int timeout) {
  std::unique_ptr<TCPIPIO> owndevice;
  BASEIO *device = Device;
  if (!device) {
    owndevice.reset(new TCPIPIO("", "", ""));
    // The caller waits for the connection too: no longer than for any reply.
    owndevice->SetConnectTimeout(timeout);
    device = owndevice.get();
  }
  // Without a port the mail service's is meant; an IPv6 address in brackets has colons of its own.
  STRING destination = SmtpHost;
  STRING_SIZE_T bracket = destination.Pos("]");
  if (destination.Pos(":", bracket < 0 ? 0 : bracket) < 0)
    destination.Append(":smtp");
  int result = 0;
  STRING outcome;
  if (!device->MakeCall(destination.Ptr())) {
    outcome = device->QueryStatus("LastErrorString");
    LOGIT("EMAIL::SendMail error: %s\n", outcome.Ptr());
  } else {
    SMTPDIALOGUE dialogue(*this, device, timeout);
    char callbacktext[256] = "";
    if (Device && ConnectCallback && ConnectCallback(device, callbacktext, sizeof(callbacktext)) == 0) {
      outcome = callbacktext;
      result = 1;
    } else {
      result = dialogue.Greeting() && dialogue.Hello() && dialogue.Authenticate() && dialogue.Envelope() &&
               dialogue.Data(message);
      if (result)
        dialogue.Quit();
      outcome = dialogue.Outcome;
    }
    device->DropCall();
  }
  if (errortext && size > 0) {
    strncpy(errortext, outcome.Ptr(), static_cast<size_t>(size - 1));
    errortext[size - 1] = 0;
  }
  LOGIT("EMAIL::SendMail returns %d: %s\n", result, outcome.Ptr());
  return result;
}

int EMAIL::Send(STRING *outcome) {
  if (outcome)
    *outcome = "";
  char text[256] = "";
  int result = SendMail(CreateMailString(), text, sizeof(text), EMAIL_SENDTIMEOUT);
  if (outcome)
    *outcome = text;
  return result;
}

// Composition of a mail: header lines, the date with the zone offset, the body and the MIME parts.
#include "framework/net/email.h"

#include <windows.h>

#include "framework/app/orlix.h"

// The boundary length at which Boundary reports an assertion.
#define EMAIL_MAXBOUNDARY 64

namespace {

// Indexed by SYSTEMTIME's wDayOfWeek, where 0 is Sunday.
const char *const WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The bias is in minutes west of UTC, and in daylight time DaylightBias is added. For example,
// Bias -60 plus DaylightBias -60 gives -120, which EmailDate writes as "+0200".
STRING LocalDate() {
  TIME_ZONE_INFORMATION zone = {};
  DWORD kind = GetTimeZoneInformation(&zone);
  int bias = static_cast<int>(zone.Bias);
  if (kind == TIME_ZONE_ID_DAYLIGHT)
    bias += static_cast<int>(zone.DaylightBias);
  LOGIT("EMAIL::CreateMailString zone=%d, tz.Bias= %d, tz.DaylightBias= %d\n", static_cast<int>(kind),
        static_cast<int>(zone.Bias), static_cast<int>(zone.DaylightBias));
  SYSTEMTIME now;
  GetLocalTime(&now);
  STRING date = EmailDate(now.wYear, now.wMonth, now.wDay, now.wDayOfWeek, now.wHour, now.wMinute, now.wSecond, bias);
  LOGIT("EMAIL::CreateMailString datebuf= %s\n", date.Ptr());
  return date;
}

// One body line: trailing blanks and tabs go, then line ends at both ends; an inner "\r" becomes a blank.
STRING CleanBodyLine(STRING line) {
  line.Strip('R', " \t");
  // The pieces that CreateMailString cuts at "\n" keep the "\r" of a "\r\n" ending. It is removed
  // here so that the appended "\r\n" does not double it.
  line.Strip('B', "\r\n");
  line.Replace("\r", " ", 1);
  return line;
}

} // namespace

STRING EmailDate(int year, int month, int day, int weekday, int hour, int minute, int second, int bias) {
  STRING date;
  // The modulo pairs fold any value, negative ones too, into the tables. Weekday -1 gives (-1 % 7
  // + 7) % 7 = 6, "Sat"; month 13 gives ((12 % 12) + 12) % 12 = 0, "Jan"; month 0 gives 11, "Dec".
  date.Format("%s, %02d %s %04d %02d:%02d:%02d", WEEKDAYS[(weekday % 7 + 7) % 7], day,
              MONTHS[((month - 1) % 12 + 12) % 12], year, hour, minute, second);
  // The offset is the negative of the bias (minutes west of UTC).
  int magnitude = bias < 0 ? -bias : bias;
  // A bias of 330 gives "-0530", and a bias of 0 gives "-0000" because zero takes the '-' branch.
  date.AppendFormat(" %c%02d%02d", bias >= 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return date;
}

// Only one receiver comes in here; any further ones are added to Receivers afterwards. The trace
// lines show sender, receiver and server before their blanks are stripped.
EMAIL::EMAIL(const char *sender, const char *receiver, const char *subject, const char *body, const char *smtphost)
    : Sender(StringCheckNull(sender, "EMAIL")), SenderName(""), Subject(StringCheckNull(subject, "EMAIL")),
      SmtpHost(StringCheckNull(smtphost, "EMAIL")), User(""), Password(""), HeloName(""),
      Body(StringCheckNull(body, "EMAIL")) {
  STRING first(StringCheckNull(receiver, "EMAIL"));
  LOGIT("EMAIL::Sender %s\n", Sender.Ptr());
  LOGIT("EMAIL::Receiver %s\n", first.Ptr());
  LOGIT("EMAIL::Subject %s\n", Subject.Ptr());
  LOGIT("EMAIL::SmtpHost %s\n", SmtpHost.Ptr());
  first.Strip('B', " ");
  Receivers.Add(first);
  Sender.Strip('B', " ");
  SmtpHost.Strip('B', " ");
  if (Sender.IsEmpty())
    Sender = STRING("anonymous@" EMAIL_MAKERDOMAIN).ToLower();
}

EMAIL::~EMAIL() = default;

STRING EMAIL::Boundary() const {
  STRING boundary(EMAIL_BOUNDARY);
  // Each round checks every part against the current boundary and appends one "$" on the first
  // hit. A part holding both the base text and the base text plus "$" therefore costs two rounds.
  for (BOOL found = TRUE; found;) {
    found = FALSE;
    for (int i = 0; i < Parts.Count() && !found; i++)
      found = Parts.Get(i)->Pos(boundary.Ptr()) >= 0;
    if (found)
      boundary.Append("$");
    // The report is made on every round that ends at 64 characters or more, and the loop still
    // runs until no part contains the boundary.
    if (boundary.Length() >= EMAIL_MAXBOUNDARY)
      ORLIX_ASSERT_TEXT(FALSE, "boundary.Length()<64", nullptr);
  }
  return boundary;
}

STRING EMAIL::CreateMailString() const {
  STRING mail("");
  // With a SenderName the address goes in angle brackets after the quoted name; receivers follow
  // on one To line, separated by ", ".
  if (SenderName.IsEmpty())
    mail.AppendFormat("From: %s\r\n", Sender.Ptr());
  else
    mail.AppendFormat("From: \"%s\" <%s>\r\n", SenderName.Ptr(), Sender.Ptr());
  mail.Append("To: ");
  for (int i = 0; i < Receivers.Count(); i++)
    mail.Append(i ? ", " : "").Append(*Receivers.Get(i));
  mail.Append("\r\n");
  mail.AppendFormat("Date: %s\r\n", LocalDate().Ptr());
  mail.AppendFormat("Subject: %s\r\n", Subject.Ptr());
  // A boundary is searched for only when there are parts; otherwise the mail is plain headers, a
  // blank line and the body.
  STRING boundary = Parts.Count() ? Boundary() : STRING("");
  if (Parts.Count()) {
    mail.AppendFormat("Content-Type: multipart/mixed; boundary=\"%s\"\r\nMIME-Version: 1.0\r\n\r\n", boundary.Ptr());
    mail.Append("This is a multi-part MIME message\r\nPlease use a MIME compliant mail\r\n"
                " reader to display this message.\r\n\r\n");
    // With parts, the body becomes the first MIME part, opened by a boundary line and its own
    // Content-Type. The blank line that follows ends either this part header or the mail headers.
    mail.AppendFormat("--%s\r\nContent-Type: text/plain\r\n", boundary.Ptr());
  }
  mail.Append("\r\n");
  // Every line is kept as written, one that is only "." too: the sender makes such lines safe.
  STRING body(Body);
  // Splitting at "\n": the body "a\r\nb" yields "a\r" and "b", written as "a\r\n" and "b\r\n". A
  // body ending in "\n" adds no empty last line, because start then equals the length, and an
  // empty body adds no lines at all.
  for (STRING_SIZE_T start = 0; start < body.Length();) {
    STRING_SIZE_T end = body.Pos("\n", start);
    STRING_SIZE_T stop = end < 0 ? body.Length() : end;
    mail.Append(CleanBodyLine(body.Mid(start, stop - start))).Append("\r\n");
    start = stop + 1;
  }
  mail.Append("\r\n");
  if (Parts.Count()) {
    for (int i = 0; i < Parts.Count(); i++)
      mail.AppendFormat("--%s\r\n", boundary.Ptr()).Append(*Parts.Get(i)).Append("\r\n");
    // The closing delimiter carries the trailing "--" and ends the multipart body.
    mail.AppendFormat("--%s--\r\n\r\n", boundary.Ptr());
  }
  return mail;
}

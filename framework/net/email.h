// EMAIL: one mail message with its receivers and the SMTP server to send it through.
#pragma once

#include <windows.h>

#include "framework/app/orlixtypes.h"
#include "framework/text/stringarray.h"
#include "framework/text/strings.h"

class BASEIO;

// The maker's own mail domain: the anonymous sender's and the last fallback of the greeting name.
#define EMAIL_MAKERDOMAIN "orlix.example"
#define EMAIL_BOUNDARY "----=_OrLix_Mime_Part_08154711"
// Milliseconds that Send gives every server reply (the end of the data has its own).
#define EMAIL_SENDTIMEOUT 15000

// The controls a send dialog template has: receiver (shown read-only), sender, subject, text, status
// line, send button; its cancel button is IDCANCEL.
#define EMAIL_IDC_RECEIVER 1001
#define EMAIL_IDC_SENDER 1002
#define EMAIL_IDC_SUBJECT 1003
#define EMAIL_IDC_BODY 1004
#define EMAIL_IDC_STATUS 1005
#define EMAIL_IDC_SEND 1009

// Called after a caller's device is connected, with the device and a reply buffer of size bytes; 0
// ends the sending at once with the buffer's text as outcome.
typedef int (*EMAILCONNECTCALLBACK)(BASEIO *device, char *buffer, int size);

class EMAIL {
public:
  // Blanks around sender, receiver and server are removed; an empty sender becomes the maker's
  // anonymous address.
  EMAIL(const char *sender, const char *receiver, const char *subject, const char *body, const char *smtphost);
  ~EMAIL();
  EMAIL(const EMAIL &) = delete;
  EMAIL &operator=(const EMAIL &) = delete;

  // The message as it goes after the DATA command, without the final "." line; the date is taken
  // anew on every call.
  STRING CreateMailString() const;
  // The multipart boundary: the fixed text, lengthened with "$" while it occurs in a part.
  STRING Boundary() const;
  // Sends the mail; 1 when the server accepted it. outcome (when given) receives the text for the
  // user: the server's last reply line, "Timeout reading server reply" or the connection error.
  int Send(STRING *outcome);
  // Sends message (CreateMailString's text); errortext receives at most size - 1 characters.
  int SendMail(const STRING &message, char *errortext, int size, int timeout);
  // Shows the mail in the dialog templateid of the language module, owned by owner (NULL: none), with
  // caption as its title; the send button sends it on the spot and may be pressed again after a
  // failure. Returns Sent: 1 when a send succeeded, else 0. The edits of sender, subject and text stay
  // in the mail.
  int SendMailDialog(HWND owner, int templateid, const char *caption);

  STRING Sender;
  STRING SenderName;
  STRING Subject;
  STRING SmtpHost;
  STRING User;
  STRING Password;
  STRING HeloName;
  STRING Body;
  STRINGARRAY Parts;
  STRINGARRAY Receivers;
  BASEIO *Device = nullptr; // not owned
  EMAILCONNECTCALLBACK ConnectCallback = nullptr;
  int Sent = 0;
  int UseCramMd5 = 0;
};

// The date as the mail's Date line has it, for the local time and the system's time-zone bias (minutes
// west of UTC): "Tue, 03 Mar 2026 14:05:09 +0100".
STRING EmailDate(int year, int month, int day, int weekday, int hour, int minute, int second, int bias);

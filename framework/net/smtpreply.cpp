// Judging server replies: the code, the continuation mark and the offers of authentication.
#include "framework/net/smtpreply.h"

#include <string.h>

// Largest magnitude SmtpReplyCode returns; a longer run of digits stays at this value instead of
// overflowing int.
#define SMTPREPLY_MAXCODE 99999

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

int SmtpReplyCode(const char *text) {
  const char *p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
    p++;
  int sign = 1;
  if (*p == '-' || *p == '+')
    sign = *p++ == '-' ? -1 : 1;
  int number = 0;
  // Once the cap is reached, later digits are skipped: "1234567" builds 12345, then 123456 exceeds
  // the cap and becomes 99999, and "67" is ignored.
  for (; *p >= '0' && *p <= '9'; p++)
    if (number < SMTPREPLY_MAXCODE)
      number = number * 10 + (*p - '0') > SMTPREPLY_MAXCODE ? SMTPREPLY_MAXCODE : number * 10 + (*p - '0');
  return sign * number;
}

bool SmtpContainsNoCase(const char *text, const char *needle) {
  size_t n = strlen(needle);
  for (const char *p = text; *p; p++) {
    size_t i = 0;
    while (i < n && p[i] && Upper(p[i]) == Upper(needle[i]))
      i++;
    if (i == n)
      return true;
  }
  return false;
}

void SMTPREPLY::Clear() {
  Line[0] = 0;
  LineCount = 0;
  Number = 0;
  Continued = false;
}

bool SMTPREPLY::AddLine(const char *bytes, size_t length) {
  if (LineCount >= SMTPREPLY_MAXLINES)
    return false;
  size_t kept = 0;
  // Stops at SMTPREPLY_LINESIZE - 1 kept bytes so the terminator always fits; carriage returns are
  // skipped wherever they stand and do not count toward that limit.
  for (size_t i = 0; i < length && bytes[i] && bytes[i] != '\n' && kept < SMTPREPLY_LINESIZE - 1; i++)
    if (bytes[i] != '\r')
      Line[kept++] = bytes[i];
  Line[kept] = 0;
  LineCount++;
  Number = SmtpReplyCode(Line);
  // "250-SIZE" means more lines follow; "250 OK", or a line shorter than four characters, ends the
  // reply.
  Continued = kept >= 4 && Line[3] == '-';
  NoteAuth();
  return true;
}

void SMTPREPLY::NoteAuth() {
  if (!SmtpContainsNoCase(Line, "AUTH"))
    return;
  // The offers only accumulate: neither this nor Clear sets them back to false.
  Login = Login || SmtpContainsNoCase(Line, "LOGIN");
  CramMd5 = CramMd5 || SmtpContainsNoCase(Line, "CRAM-MD5");
}

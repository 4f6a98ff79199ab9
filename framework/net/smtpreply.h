// SMTPREPLY: one server reply taken line by line, judged without trusting the server: pure code, no
// system header, so it is fuzzed natively.
#pragma once

#include <stddef.h>

// A reply line longer than this is cut; the reader drops the rest up to its line feed.
#define SMTPREPLY_LINESIZE 1024
// A reply of more lines than this is refused as if it never ended.
#define SMTPREPLY_MAXLINES 100

class SMTPREPLY {
public:
  SMTPREPLY() { Clear(); }
  // Forgets the lines of the previous reply (the offers of authentication stay).
  void Clear();
  // Takes one line as it arrived, line feed and carriage returns included or not; a NUL byte ends
  // the line's text. FALSE when the reply has more lines than allowed.
  bool AddLine(const char *bytes, size_t length);
  // The last line has no "-" as its fourth character.
  bool Complete() const { return LineCount > 0 && !Continued; }
  int Lines() const { return LineCount; }
  // The number at the start of the last line, as atoi reads it (saturated, never overflowing).
  int Code() const { return Number; }
  bool Is2xx() const { return Number >= 200 && Number <= 299; }
  bool IsCode(int low, int high) const { return Number >= low && Number <= high; }
  // The last line without its line end, at most SMTPREPLY_LINESIZE - 1 characters.
  const char *Text() const { return Line; }
  // Lines that name AUTH: whether LOGIN and CRAM-MD5 were among them.
  bool OffersLogin() const { return Login; }
  bool OffersCramMd5() const { return CramMd5; }

private:
  void NoteAuth();

  char Line[SMTPREPLY_LINESIZE];
  int LineCount;
  int Number;
  bool Continued;
  bool Login = false;
  bool CramMd5 = false;
};

// The leading number of a line as atoi reads it (blanks, a sign, digits), held to +-99999.
int SmtpReplyCode(const char *text);
// Case-insensitive search of needle in text (ASCII letters).
bool SmtpContainsNoCase(const char *text, const char *needle);

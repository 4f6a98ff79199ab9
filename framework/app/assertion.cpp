// The assertion report: a failed internal condition goes to the trace, to "assert.log" and to the user.
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "framework/app/logstate.h"
#include "framework/app/orlix.h"
#include "framework/text/errortext.h"
#include "framework/text/paths.h"

// The additional information a report carries at most: longer texts would overflow the report's own
// formatting and raise a second report.
#define ASSERTION_MAXINFO 1024

namespace {

// The placeholders are condition, file, line, error code, error text and information, in the order
// AssertionDetails passes them.
const char ENGLISHDETAILS[] =
    "    Condition: %s\n    Location : %s line %d\n    Last Err.: %dL (%s)\n    Add. Info: %s\n";
const char GERMANDETAILS[] = "    Bedingung: %s\n    Datei: %s Zeile %d\n    Code : %dL (%s)\n    Info : %s\n";

// The formatted details go into the single %s.
const char ENGLISHQUESTION[] =
    "An unexpected condition has been encountered.\n\nPlease contact us via our web site and provide the following "
    "information (logged in the assert.log file in the program's installation folder):\n\n%s\nDo you want to try "
    "to continue with the program?";
const char GERMANQUESTION[] =
    "Es ist eine unerwartete Situation aufgetreten.\n\nBitte melden Sie die Umstaende des Fehlers und die "
    "folgenden\nInformationen an uns (siehe auch Datei assert.log in dem Ordner, in dem das Programm installiert "
    "wurde):\n\n%s\nWollen Sie jetzt versuchen mit dem Programm fortzufahren?";

// Empty until AssertionSetHost; every callback is checked for null before it is called.
ASSERTIONHOST Host = {};

// A missing callback gives an empty text in the title.
const char *HostText(const char *(*get)()) { return get ? get() : ""; }

// Source file names are reported without folder and extension, as "main" for main.cpp.
STRING ShortFileName(const char *file) {
  // The scan runs back from the last character to the last dot: "main.cpp" becomes "main". A dot
  // at position 0 leaves the name whole.
  STRING name = PATHS::NameOf(STRING(file ? file : "<null>"));
  STRING_SIZE_T dot = name.Length() - 1;
  while (dot > 0 && name.Ptr()[dot] != '.')
    dot--;
  if (dot > 0)
    name.Truncate(dot);
  return name;
}

void AppendToAssertLog(const STRING &title, const STRING &details) {
  // A relative name, so the log lands in the current folder. When it cannot be opened, the entry
  // is dropped without notice.
  FILE *log = fopen("assert.log", "a");
  if (!log)
    return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  fprintf(log, "--- %s --- %04d-%02d-%02d %02d:%02d:%02d ---\n\n", title.Ptr(), now.wYear, now.wMonth, now.wDay,
          now.wHour, now.wMinute, now.wSecond);
  fprintf(log, "%s\n\n", details.Ptr());
  fclose(log);
}

// Longer texts are cut to 1024 characters plus "...", 1027 at most.
STRING BoundedInfo(const char *info) {
  STRING text(info ? info : "<null>");
  if (text.Length() > ASSERTION_MAXINFO)
    text.Truncate(ASSERTION_MAXINFO).Append("...");
  return text;
}

} // namespace

STRING AssertionDetails(BOOL german, const char *expression, const char *file, int line, int error,
                        const char *errortext, const char *info) {
  STRING details;
  details.Format(german ? GERMANDETAILS : ENGLISHDETAILS, expression ? expression : "<null>", ShortFileName(file).Ptr(),
                 line, error, errortext ? errortext : "", BoundedInfo(info).Ptr());
  return details;
}

STRING AssertionQuestion(BOOL german, const STRING &details) {
  STRING text;
  text.Format(german ? GERMANQUESTION : ENGLISHQUESTION, details.Ptr());
  return text;
}

BOOL AssertionReport(BOOL condition, const char *expression, const char *file, int line, const char *info, BOOL quiet) {
  if (condition)
    return TRUE;
  // Read before the formatting, logging and file calls can change it, and restored on each return
  // after a failed condition, so the caller still sees its own error.
  DWORD error = GetLastError();
  STRING title;
  title.Format("OrLix %s (%s)", HostText(Host.ProgramName), HostText(Host.ProgramVersion));
  STRING errortext(error ? SystemErrorText(error).Ptr() : "");
  BOOL german = Host.German && Host.German();
  STRING details = AssertionDetails(german, expression, file, line, static_cast<int>(error), errortext.Ptr(), info);
  LOGIT("*** ASSERTION FAILED: \n%s\n", details.Ptr());
  AppendToAssertLog(title, details);
  // A quiet call or the toggled quiet mode skips the box and carries on.
  if (LogQuietAssertions() || quiet) {
    SetLastError(error);
    return TRUE;
  }
  // Without an Ask callback the report carries on.
  BOOL carryon = !Host.Ask || Host.Ask(title.Ptr(), AssertionQuestion(german, details).Ptr());
  SetLastError(error);
  return carryon;
}

BOOL AssertionCheck(BOOL condition, const char *expression, const char *file, int line, const char *info) {
  // Returns the condition, not the user's answer: a failed check stays FALSE even when the user
  // continues.
  AssertionReport(condition, expression, file, line, info, FALSE);
  return condition;
}

void AssertionSetHost(const ASSERTIONHOST &host) { Host = host; }

// Tracing and assertion reports: the one place every module writes its steps and failed conditions to.
#pragma once

#include "framework/app/orlixtypes.h"

// Writes a trace text when logging is on; returns TRUE if it was written.
BOOL LOGIT(const char *fmt, ...) __attribute__((format(gnu_printf, 1, 2)));
// The same, filtered by level; a NULL fmt writes nothing and tells whether the level is enabled.
BOOL LOGIT(unsigned level, const char *fmt, ...) __attribute__((format(gnu_printf, 2, 3)));

// Applies one logging switch ("/LOGIT", "-logit:name", "/NOASSERT", ...); TRUE when it was one.
BOOL LogitSwitch(const char *argument);

// TRUE while trace texts are written somewhere (file or debugger).
BOOL LogitActive();

// Reports a failed internal condition; returns TRUE when the program is to continue.
BOOL AssertionReport(BOOL condition, const char *expression, const char *file, int line, const char *info, BOOL quiet);

// What the report takes from the application, installed from above at start-up. Until then the title
// names no program, the texts are English and no box is shown (the report continues).
struct ASSERTIONHOST {
  const char *(*ProgramName)();
  const char *(*ProgramVersion)();
  BOOL (*German)();
  // Shows the Yes/No box under the report's title; TRUE continues. It may end the process instead.
  BOOL (*Ask)(const char *title, const char *text);
};
void AssertionSetHost(const ASSERTIONHOST &host);

#define ORLIX_ASSERT(cond, info) AssertionReport((cond) ? TRUE : FALSE, #cond, __FILE__, __LINE__, (info), FALSE)
#define ORLIX_ASSERT_TEXT(cond, text, info)                                                                            \
  AssertionReport((cond) ? TRUE : FALSE, (text), __FILE__, __LINE__, (info), FALSE)

// Reports a failed condition and yields the condition itself, evaluated once, for the caller to act on:
// if (!ORLIX_CHECK(p != nullptr, info)) return FALSE;
BOOL AssertionCheck(BOOL condition, const char *expression, const char *file, int line, const char *info);
#define ORLIX_CHECK(cond, info) AssertionCheck((cond) ? TRUE : FALSE, #cond, __FILE__, __LINE__, (info))
#define ORLIX_CHECK_TEXT(cond, text, info) AssertionCheck((cond) ? TRUE : FALSE, (text), __FILE__, __LINE__, (info))

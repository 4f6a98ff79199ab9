// The application root: owns the process from the entry point to the exit code.
#pragma once

#include "framework/app/arguments.h"
#include "framework/text/strings.h"

#define ORLIXAPP_EXIT_NODLL 99
// Ends the process when the user declines to continue after an assertion report.
#define ORLIXAPP_EXIT_ASSERTION 98
// The longest pause "/STARTUPDELAY:n" makes, in seconds.
#define ORLIXAPP_MAXSTARTUPDELAY 3600

#define LOCALE_ID_GERMAN 7
#define LOCALE_ID_ENGLISH 9
#define LOCALE_ID_FRENCH 12
#define LOCALE_ID_HUNGARIAN 14

typedef int (*APPMAIN)(int argc, char **argv, char **envp);

// The framework entry: called at once by the Windows entry point; returns the process exit code.
int OrlixEntry(APPMAIN pfnAppMain);
// Hands the application's parts to the layers below (the assertion report's title, language and
// box, the thread start hook, the logging hot keys); the entry does it first, test programs too.
void AppInstallServices();

BOOL TestArg(const char *name);
BOOL TestArgValue(const char *name, int n);
STRING GetArgValue(const char *name, int n);
const ARGUMENTLIST &GetProgramArguments();

// Records the program's name and version and loads its language module; ends the process with
// exit code 99 when not even the English module loads.
void AppInit(const char *programpath, const char *appname, const char *version, const char *altname);

int GetLocale();
const STRING &GetProgramName();
const STRING &GetAppVersion();
const STRING &GetProgramDirectory();
const STRING &GetStartDirectory();
// The language module once loaded, before that the executable itself.
void *GetResourceModule();

// The executable's folder with a trailing build-configuration folder removed when run from a build tree.
STRING ApplyDevelopmentFolderRule(const STRING &folder);
// The language module's file name for a locale: "setup" and 7 give "setupgerman.dll".
STRING LanguageModuleName(const char *appname, int locale);

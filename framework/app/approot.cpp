// The application root: start-up, argument processing, language choice, the main call and the exit.
#include "framework/app/approot.h"

#include <windows.h>

#include <commctrl.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "framework/app/argfiles.h"
#include "framework/app/crashlevel.h"
#include "framework/app/orlix.h"
#include "framework/app/safestart.h"
#include "framework/os/osys_win32.h"
#include "framework/os/osysfile.h"
#include "framework/text/blockcache.h"
#include "framework/text/paths.h"
#include "framework/text/unicode.h"

namespace {

// Process-wide state, filled by ProcessArguments and AppInit and read through the accessors at the
// end of the file; Locale stays English until the arguments are processed.
struct APPSTATE {
  ARGUMENTLIST ProgramArguments;
  STRING ProgramName;
  STRING AppVersion;
  STRING StartDirectory;
  STRING ProgramDirectory;
  DWORD MainThreadId = 0;
  int Locale = LOCALE_ID_ENGLISH;
  // Owns the language module. ExitSequence first clears the OSYS resource module and only then
  // releases this one.
  OWNEDMODULE ResourceModule;
  BOOL IsService = FALSE;
};

APPSTATE App;

STRING CurrentFolder() {
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof(folder), folder);
  return STRING(folder);
}

void PrepareHeap() {
  if (IsDebuggerPresent()) {
    LOGIT(14, "Not using LowFragmentation Heap in debugger\n");
    return;
  }
  // A value of 2 turns on the low-fragmentation heap for the process heap; under a debugger the
  // heap is left as it is.
  ULONG lowfragmentation = 2;
  HeapSetInformation(GetProcessHeap(), HeapCompatibilityInformation, &lowfragmentation, sizeof(lowfragmentation));
}

void InitCommonControlClasses() {
  INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFFFF};
  InitCommonControlsEx(&controls);
}

// Takes the first value of the LANG argument. Any other value, or none, falls back to the primary
// language of the user's default locale; a German user gives 7, which is LOCALE_ID_GERMAN.
int LocaleFromLangArgument() {
  STRING lang = App.ProgramArguments.GetArgValue("LANG", 0);
  if (lang == "GER")
    return LOCALE_ID_GERMAN;
  if (lang == "ENGL")
    return LOCALE_ID_ENGLISH;
  if (lang == "FRENCH")
    return LOCALE_ID_FRENCH;
  if (lang == "HUNGARIAN")
    return LOCALE_ID_HUNGARIAN;
  return PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID()));
}

// Every argument, from the command line or a file, passes the logging switches before it is kept.
void AddArgument(const STRING &argument, BOOL switches) {
  // switches is false for argument-file lines in service.exe, so such lines cannot change logging
  // there.
  if (switches)
    LogitSwitch(argument.Ptr());
  App.ProgramArguments.Add(argument);
}

// Commands that change the machine count only when typed: an argument file may be planted in a download
// folder, which is both the program's folder and the start folder, and the program runs elevated.
BOOL IsCommandLineOnly(const STRING &argument) {
  static const char *const COMMANDS[] = {"ADMIN",   "WRITEREG",   "WRITEHEXREG", "DELETEREG",
                                         "COPYFILE", "DELETEFILE", "REMOVE"};
  // Only the prefix is compared after the sign, so "/REMOVEALL" or "-ADMINX" also count as
  // commands.
  char first = argument.Ptr()[0];
  if (first != '/' && first != '-')
    return FALSE;
  for (const char *command : COMMANDS)
    if (argument.Mid(1, static_cast<STRING_SIZE_T>(strlen(command))) == command)
      return TRUE;
  return FALSE;
}

void AddArgumentFile(const STRING &file) {
  for (const STRING &line : ReadArgumentFile(file)) {
    if (IsCommandLineOnly(line)) {
      LOGIT("ORLIXAPP %s: '%s' ignored in an argument file\n", file.Ptr(), line.Ptr());
      continue;
    }
    AddArgument(line, !App.IsService);
  }
  LOGIT("ORLIXAPP processing of %s done\n", file.Ptr());
}

// Seconds of "/STARTUPDELAY:n": anything but a positive number is no delay, and an hour is the most.
DWORD StartupDelayMs() {
  STRING value = App.ProgramArguments.GetArgValue("STARTUPDELAY", 0);
  // "abc" gives 0, which means no delay; "90" gives 90000 ms; "7200" is capped at 3600, giving
  // 3600000 ms.
  long seconds = strtol(value.Ptr(), nullptr, 10);
  if (seconds <= 0)
    return 0;
  return static_cast<DWORD>(seconds < ORLIXAPP_MAXSTARTUPDELAY ? seconds : ORLIXAPP_MAXSTARTUPDELAY) * 1000;
}

void ProcessArguments() {
  App.MainThreadId = GetCurrentThreadId();
  // The start folder has to be read before the current directory is moved to the program's folder
  // below.
  App.StartDirectory = CurrentFolder();
  STRING exe = OSYS::GetProgramPath();
  App.ProgramDirectory = ApplyDevelopmentFolderRule(PATHS::FolderOf(exe));
  SetCurrentDirectoryA(App.ProgramDirectory.Ptr());
  STRING exename = PATHS::NameOf(exe);
  App.IsService = exename == "service.exe";
  // The part of the name before the first dot: "setup.exe" gives "setup".
  App.ProgramName = exename.Token(0, ".");
  ARGUMENTLIST commandline = ARGUMENTLIST::Split(GetCommandLineA(), exe.Ptr());
  App.ProgramArguments.Clear();
  // Command-line arguments are added first, then those from the argument files.
  for (int i = 0; i < commandline.Count(); i++)
    AddArgument(commandline.Get(i), TRUE);
  for (const STRING &file : FindArgumentFiles(exe, App.ProgramDirectory, App.StartDirectory))
    AddArgumentFile(file);
  LOGIT("ORLIXAPP arguments acquired\n");
  for (int i = 0; i < App.ProgramArguments.Count(); i++)
    LOGIT("ORLIXAPP program argument %d= '%s'\n", i, App.ProgramArguments.Get(i).Ptr());
  if (App.ProgramArguments.TestArgValue("STARTUPDELAY", 0)) {
    LOGIT("ORLIXAPP sleeping for startupdelay\n");
    Sleep(StartupDelayMs());
  }
  // The locale is chosen only once all arguments are in, so a LANG given in an argument file also
  // counts.
  App.Locale = LocaleFromLangArgument();
  LCID thread = GetThreadLocale();
  LOGIT("ORLIXAPP gLocale= %d, locale= %lx/%lx/%lx, primarylang= %x\n", App.Locale, thread, GetUserDefaultLCID(),
        GetSystemDefaultLCID(), PRIMARYLANGID(LANGIDFROMLCID(thread)));
}

// Returns the exit code unchanged, so callers can either return it or pass it to ExitProcess.
int ExitSequence(int exitcode) {
  LOGIT("\n");
  LOGIT("Welcome back %s, you have safely returned to ORLIXAPP with exit code %d\n", App.ProgramName.Ptr(), exitcode);
  LOGIT("Taxi to your hangar and have a pleasant stay.\n");
  LOGIT("Over and out.\n");
  LogitSwitch("/LOGITCLOSE");
  UnicodeShutdown();
  BlockCacheShutdown();
  OSYS::SetResourceModule(nullptr);
  App.ResourceModule.Reset();
  ReleaseCrashReserve();
  return exitcode;
}

// When the locale's module is missing, falls back once to English and sets App.Locale to English,
// so GetLocale matches the module that loaded. The second call ends the recursion because its
// locale is English; null comes back only when even the English module fails.
HMODULE LoadLanguageModule(const STRING &folder, const char *appname) {
  STRING path = PATHS::Join(folder, LanguageModuleName(appname, App.Locale));
  HMODULE module = LoadLibraryA(path.Ptr());
  LOGIT(14, "ORLIXAPP::AppInit language module %s: %p\n", path.Ptr(), static_cast<void *>(module));
  if (module || App.Locale == LOCALE_ID_ENGLISH)
    return module;
  App.Locale = LOCALE_ID_ENGLISH;
  return LoadLanguageModule(folder, appname);
}

} // namespace

// Applies only when main.cpp or approot.cpp sits in the parent folder. For example,
// "C:\src\setup\Release" with "C:\src\setup\main.cpp" present gives "C:\src\setup".
STRING ApplyDevelopmentFolderRule(const STRING &folder) {
  static const char *const BUILDFOLDERS[] = {"Debug", "Debug2", "Release", "Release2"};
  if (!OSYS::IsFile(PATHS::Join(folder, "..\\main.cpp").Ptr()) &&
      !OSYS::IsFile(PATHS::Join(folder, "..\\approot.cpp").Ptr()))
    return folder;
  STRING name = PATHS::NameOf(folder);
  for (const char *build : BUILDFOLDERS)
    if (name == build && PATHS::FolderOf(folder) != "")
      return PATHS::FolderOf(folder);
  return folder;
}

STRING LanguageModuleName(const char *appname, int locale) {
  // Any unlisted locale gets the English module.
  const char *language = locale == LOCALE_ID_GERMAN      ? "german.dll"
                         : locale == LOCALE_ID_FRENCH    ? "french.dll"
                         : locale == LOCALE_ID_HUNGARIAN ? "hungarian.dll"
                                                         : "english.dll";
  return STRING(appname) + language;
}

void AppInit(const char *programpath, const char *appname, const char *version, const char *altname) {
  // altname, if given, wins for the shown name, and its first lowercase letter is raised, so
  // "setup" becomes "Setup". The module file is still named from appname.
  STRING name(altname ? altname : appname);
  if (!name.IsEmpty() && name[0] >= 'a' && name[0] <= 'z')
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
  App.ProgramName = name;
  App.AppVersion = version;
  STRING folder = ApplyDevelopmentFolderRule(PATHS::FolderOf(STRING(programpath)));
  HMODULE module = LoadLanguageModule(folder, appname);
  if (!module) {
    STRING text;
    // The path shown is the English module's, the last one tried.
    text.Format("DLL not found:\r%s", PATHS::Join(folder, LanguageModuleName(appname, LOCALE_ID_ENGLISH)).Ptr());
    MessageBoxA(nullptr, text.Ptr(), "OrLix Application", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    ExitProcess(static_cast<UINT>(ExitSequence(ORLIXAPP_EXIT_NODLL)));
  }
  App.ResourceModule.Reset(module);
  OSYS::SetResourceModule(module);
}

int OrlixEntry(APPMAIN pfnAppMain) {
  AppInstallServices();
  RestrictLibrarySearch();
  PrepareHeap();
  SetCrashDumpLevel(0);
  InitCommonControlClasses();
  // An empty TZ removes the variable, so _tzset takes the time zone from the operating system.
  _putenv("TZ=");
  _tzset();
  OSYS::GetPerformanceCounter(nullptr, nullptr);
  LOGIT("ORLIXAPP instance= %p gMainThreadId= %08lx\n", static_cast<void *>(GetModuleHandleA(nullptr)),
        GetCurrentThreadId());
  ProcessArguments();
  // The pointers point into App.ProgramArguments' strings and stay valid while that list is
  // unchanged; a null closes the array, as in a C argv.
  std::vector<char *> argv;
  for (int i = 0; i < App.ProgramArguments.Count(); i++)
    argv.push_back(const_cast<char *>(App.ProgramArguments.Get(i).Ptr()));
  argv.push_back(nullptr);
  int exitcode = 0;
  // A null pfnAppMain is reported by the check and leaves exit code 0.
  if (ORLIX_CHECK_TEXT(pfnAppMain != nullptr, "pfnAppMain", nullptr))
    exitcode = pfnAppMain(App.ProgramArguments.Count(), argv.data(), _environ);
  return ExitSequence(exitcode);
}

BOOL TestArg(const char *name) { return App.ProgramArguments.TestArg(name); }

BOOL TestArgValue(const char *name, int n) { return App.ProgramArguments.TestArgValue(name, n); }

STRING GetArgValue(const char *name, int n) { return App.ProgramArguments.GetArgValue(name, n); }

const ARGUMENTLIST &GetProgramArguments() { return App.ProgramArguments; }

int GetLocale() { return App.Locale; }

const STRING &GetProgramName() { return App.ProgramName; }

const STRING &GetAppVersion() { return App.AppVersion; }

const STRING &GetProgramDirectory() { return App.ProgramDirectory; }

const STRING &GetStartDirectory() { return App.StartDirectory; }

void *GetResourceModule() { return OSYS::GetResourceModule(); }

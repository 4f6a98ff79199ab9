// The application's services installed into the layers below at start-up: the assertion report's
// title, language and box, the thread start hook and the logging hot keys.
#include <windows.h>

#include "framework/app/approot.h"
#include "framework/app/crashlevel.h"
#include "framework/app/orlix.h"
#include "framework/os/osys_process.h"
#include "framework/os/osys_win32.h"
#include "framework/ui/winkeys.h"

namespace {

const char *ProgramName() { return GetProgramName().Ptr(); }

const char *ProgramVersion() { return GetAppVersion().Ptr(); }

BOOL German() { return GetLocale() == LOCALE_ID_GERMAN; }

// No ends the process through the crash handler, as a fault the user chose not to survive.
BOOL AskToContinue(const char *title, const char *text) {
  STRING caption = STRING(title) + " / " + OSYS::GetTimeString();
  if (MessageBoxA(nullptr, text, caption.Ptr(), MB_YESNO | MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL) == IDYES)
    return TRUE;
  LOGIT("*** ASSERTION: user chose to end the program\n");
  OSYS::EndAsUnhandledFault(EXCEPTION_NONCONTINUABLE_EXCEPTION, ORLIXAPP_EXIT_ASSERTION);
  return FALSE;
}

// Every thread the framework starts re-applies the crash handler's settings.
void ThreadStarts() { SetCrashDumpLevel(0); }

} // namespace

void AppInstallServices() {
  AssertionSetHost(ASSERTIONHOST{ProgramName, ProgramVersion, German, AskToContinue});
  OSYS::SetThreadInitHook(ThreadStarts);
  SetHotKeySwitchProcessor(LogitSwitch);
}

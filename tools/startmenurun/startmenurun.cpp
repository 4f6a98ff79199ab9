// The program group page in a wizard of its own (tools/pagerun), for the shortcut tests until the install
// session runs it. The exit code is the wizard's result: 1 finished, 0 cancelled.
#include <windows.h>

#include "framework/app/approot.h"
#include "lang/resource_ids.h"
#include "setup/startmenupage.h"
#include "tools/pagerun/pagerun.h"

namespace {

const int STEPSTARTMENU = 5;

int StartmenuRunMain(int argc, char **argv, char **) {
  return RunPageWizard(argc, argv, {STEPSTARTMENU, IDS_STARTMENU_HEADING, IDS_STARTMENU_DESCRIPTION, IDD_STARTMENU, 0,
                                    StartmenuPage, 0});
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return OrlixEntry(StartmenuRunMain); }

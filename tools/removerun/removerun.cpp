// The removal page in a wizard of its own (tools/pagerun), for the removal tests until the uninstaller
// runs it: started as setup.exe in the product's distribution folder, it removes the product whose key
// "REMOVE" names, with the scope MODE ("0" the program, "1" also the user's data).
//
//   setup.exe /TARGET:FOLDER -remove KEY [/MODE:N] [switches of setup.exe]
//
// The exit code is the wizard's result: 1 finished, 0 cancelled.
#include <windows.h>

#include "framework/app/approot.h"
#include "lang/resource_ids.h"
#include "setup/removepage.h"
#include "setup/setupstate.h"
#include "setup/uninstallrecord.h"
#include "tools/pagerun/pagerun.h"

namespace {

const int STEPFINISH = 7;

// The uninstall session as the launcher leaves it: key, install folder from the record, scope.
int RemovePageFromArguments(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  UninstallKey = GetArgValue("REMOVE", 0);
  UninstallDir = UNINSTALLRECORD(UninstallKey.Ptr()).Read(UNINSTALLVALUE_PATH);
  UninstallMode = GetArgValue("MODE:", 0);
  UninstallMode.Default("0");
  return RemovePage(wizard, page);
}

int RemoveRunMain(int argc, char **argv, char **) {
  return RunPageWizard(argc, argv, {STEPFINISH, IDS_REMOVE_HEADING, IDS_REMOVE_DESCRIPTION, IDD_REMOVEPAGE, 0,
                                    RemovePageFromArguments, 0});
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return OrlixEntry(RemoveRunMain); }

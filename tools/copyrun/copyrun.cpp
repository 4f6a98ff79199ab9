// The copy page in a wizard of its own (tools/pagerun), for the copy engine's tests until the install
// session runs it. The exit code is the wizard's result: 1 finished, 0 cancelled.
#include <windows.h>

#include "framework/app/approot.h"
#include "lang/resource_ids.h"
#include "setup/copypage.h"
#include "tools/pagerun/pagerun.h"

namespace {

const int STEPCOPY = 4;

int CopyRunMain(int argc, char **argv, char **) {
  return RunPageWizard(argc, argv, {STEPCOPY, IDS_COPY_HEADING, IDS_COPY_DESCRIPTION, IDD_COPYPAGE, 0, CopyPage, 0});
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return OrlixEntry(CopyRunMain); }

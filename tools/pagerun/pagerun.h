// One install page in a wizard of its own, for the page tests until the install session runs it: started
// as setup.exe in a distribution folder with "setup.cfg", it loads the hook library and the configuration
// as setup does and runs a start page, the page and a final page.
//
//   setup.exe /TARGET:FOLDER [/TYPE:N] [/CEAPPMGR:PROGRAM] [switches of setup.exe]
//
// TYPE is the install type of the welcome page ("1" repairs), CEAPPMGR the handheld application manager.
#pragma once

#include "setup/setupdialog.h"

// The wizard's result: 1 finished, 0 cancelled; 2 without "setup.cfg".
int RunPageWizard(int argc, char **argv, const SETUPSTEP &page);

// The uninstall road's steps: their identifiers, the page functions and the table they form.
#pragma once

#include "setup/installsteps.h"
#include "setup/removepage.h"
#include "setup/setupdialog.h"

#define STEPUNINSTALL 11
#define STEPREMOVEMODE 12
// The removal page is the uninstall table's final step, STEPFINISH (7).

// Records of the uninstall table: three steps, three spare records and the closing record.
#define UNINSTALL_STEPCOUNT 7

// Fills steps with the uninstall table.
void BuildUninstallSteps(SETUPSTEP *steps);

// The feedback page (step STEPUNINSTALL, template 2013).
int FeedbackPage(SETUPDIALOGBOX *wizard, DATADIALOG *page);
// The removal-scope page (step STEPREMOVEMODE, template 2014): sets UninstallMode.
int RemoveModePage(SETUPDIALOGBOX *wizard, DATADIALOG *page);

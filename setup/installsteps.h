// The install road's steps: their identifiers, the page functions and the table they form.
#pragma once

#include <stddef.h>

#include "setup/setupdialog.h"

#define STEPWELCOME 1
#define STEPLICENSE 2
#define STEPDIRECTORY 3
#define STEPCOPY 4
#define STEPSTARTMENU 5
#define STEPADV 6
#define STEPFINISH 7
#define STEPCLOSING 9
#define STEPDATAFOLDER 15
#define STEPUSAGE 16

// Records of the install table: seven steps, seven spare records for inserted steps and the closing record.
#define INSTALL_STEPCOUNT 15

// Fills the count records of steps: the table's tablesize records, blank spare records for steps a hook
// inserts, and the closing record (STEPCLOSING) last.
void FillSteps(SETUPSTEP *steps, int count, const SETUPSTEP *table, size_t tablesize);
// Fills steps with the install table.
void BuildInstallSteps(SETUPSTEP *steps);

int WelcomePage(SETUPDIALOGBOX *wizard, DATADIALOG *page);
int DirectoryPage(SETUPDIALOGBOX *wizard, DATADIALOG *page);
int AdvertisePage(SETUPDIALOGBOX *wizard, DATADIALOG *page);
int FinishPage(SETUPDIALOGBOX *wizard, DATADIALOG *page);
// A step whose page is not built yet: skipped in the direction of travel.
int SkippedPage(SETUPDIALOGBOX *wizard, DATADIALOG *page);

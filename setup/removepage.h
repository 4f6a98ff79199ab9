// The removal page of the uninstall wizard: a progress bar while the removal worker runs, then the end of
// the uninstall.
#pragma once

#include "setup/setupdialog.h"

// The page callback: runs the worker and the page, and returns only after the worker has ended.
int RemovePage(SETUPDIALOGBOX *wizard, DATADIALOG *page);

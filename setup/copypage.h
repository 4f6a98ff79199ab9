// The copy page of the install wizard: a status line and a progress bar while the copy worker runs.
#pragma once

#include "setup/setupdialog.h"

// The page callback: runs the worker and the page, and returns only after the worker has ended.
int CopyPage(SETUPDIALOGBOX *wizard, DATADIALOG *page);

// Placeholder until the data-folder work is built: nothing is written yet.
#include "setup/qordatafolder.h"

void QorKeepExistingInstall(int, QORSTATE &) {}

void QorApplyDataFolder(const QORDATACHOICE &, QORSTATE &, HWND) {}

// The program group page of the install wizard and the registration work after it: shortcuts, the
// record's Start-menu values, the hook events and the firewall exceptions.
#pragma once

#include "setup/setupdialog.h"

// The page callback; returns the page's result (Next after the work, or what the user chose).
int StartmenuPage(SETUPDIALOGBOX *wizard, DATADIALOG *page);

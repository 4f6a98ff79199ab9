// The install session: reads "setup.cfg" and runs the install wizard.
#include "framework/app/orlix.h"
#include "setup/roads.h"

// The wizard and its pages are not built yet: the session ends at once.
void InstallSession() { LOGIT("SETUP::InstallSession no install pages available, nothing to do\n"); }

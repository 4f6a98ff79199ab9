// The uninstaller: removes what the product's uninstall record names.
#include "framework/app/orlix.h"
#include "setup/roads.h"

// The removal pages are not built yet: the uninstall ends at once.
void Uninstall(const char *programpath) { LOGIT("SETUP::Uninstall %s: no removal pages available\n", programpath); }

// The administrative command processor: single-purpose arguments that end without a window.
#include "framework/app/orlix.h"
#include "setup/roads.h"

// No administrative command is understood yet, so every start goes on to install or uninstall.
BOOL AdminCommands(int &) { return FALSE; }

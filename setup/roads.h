// The three roads setup main chooses between.
#pragma once

#include "framework/app/orlixtypes.h"

// Runs an administrative command when one is given; TRUE when it handled one (exitcode is then its result).
BOOL AdminCommands(int &exitcode);
// Uninstalls the product named by "-remove KEY".
void Uninstall(const char *programpath);
// Runs the install wizard for the product in the current folder.
void InstallSession();

// The setup program's main function: chooses a road and returns the process exit code.
int SetupMain(int argc, char **argv, char **envp);

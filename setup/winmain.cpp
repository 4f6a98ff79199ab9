// The Windows entry point of setup.exe: hands the process to the framework at once.
#include <windows.h>

#include "framework/app/approot.h"
#include "setup/roads.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return OrlixEntry(SetupMain); }

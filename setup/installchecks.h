// What an install needs before its wizard runs: DAO 3.6 when "CheckDll" asks for it on older systems, and
// the handheld-device application manager for handheld packages.
#pragma once

#include "framework/app/orlixtypes.h"

// TRUE when every field of "CheckDll" passes; otherwise the error box (string 2986) was shown.
BOOL CheckRequiredLibraries();
// TRUE unless "ActiveSyncInstall" is set and the application manager is missing (error box, string 2983);
// fills CeAppMgrPath.
BOOL CheckHandheldManager();

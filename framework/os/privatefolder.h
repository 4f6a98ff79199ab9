// A fresh folder of the process's own below a shared folder such as TEMP, which others can write to.
#pragma once

#include "framework/os/filename.h"

namespace OSYS {

// Creates parent\<prefix><32 random hex digits> with access for the user, the administrators and the
// system only; the call fails rather than take a folder that exists already (a name someone could have
// planted). The new folder's path, or a null FILENAME when none could be created.
FILENAME CreatePrivateFolder(const FILENAME &parent, const char *prefix);

} // namespace OSYS

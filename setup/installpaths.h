// Paths below the install folder: names from an archive or from "setup.cfg" are joined literally, and only
// names that stay inside the folder are acted on.
#pragma once

#include "framework/os/filename.h"
#include "framework/text/strings.h"

// The folder without trailing "\" or "/", followed by one "\".
STRING FolderPrefix(const STRING &folder);
// TRUE when name, relative with "/" or "\" separators, names something inside the folder it is joined
// to: not empty, no drive or root, no ".." part.
BOOL StaysInside(const STRING &name);
// folder\name as it stands: no shell strings or special names expanded, "/" turned into "\".
FILENAME InsidePath(const STRING &folder, const STRING &name);

// Member names that the archive declares as UTF-8, turned into the system's code page in which the
// engine, its callers and the file system calls all take names.
#pragma once

#include "unzip/zipdirectory.h"

// Converts the member's name when it is flagged as UTF-8 and the code page has one byte per
// character. A name that is not valid UTF-8 or has a character the code page lacks stays as stored,
// with foreignName set.
void UnzipNameToCodePage(ZIPMEMBER *member);

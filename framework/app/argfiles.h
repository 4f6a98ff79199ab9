// Argument files: "commandline.ini" and "<program>_commandline.ini" add arguments one per line.
#pragma once

#include <vector>

#include "framework/text/strings.h"

// The existing argument files, beside the program first, then in the start folder, each path once.
std::vector<STRING> FindArgumentFiles(const STRING &exepath, const STRING &programdir, const STRING &startdir);
// The file's non-empty lines with blanks, tabs and "\r" stripped from both ends.
std::vector<STRING> ReadArgumentFile(const STRING &path);

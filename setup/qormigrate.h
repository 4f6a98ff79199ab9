// Taking over an earlier QOR version's settings into the new data folder: backups, copies, renames and
// the rewrite of the old folder's paths in the copied settings. Every step is best effort; a copy that
// fails is traced and leaves its source in place.
#pragma once

#include "framework/os/filename.h"
#include "framework/text/strings.h"

// Replaces, without regard to case, every prefix + folder that names folder itself or a path inside it
// (the match followed by "\", "/" or '"') by prefix + replacement, so that a sibling such as
// "C:\QOR4" stays when "C:\QOR" is rewritten. Trailing separators of folder do not count.
STRING RewriteFolderPaths(const STRING &text, const char *prefix, const STRING &folder, const char *replacement);
// TRUE when path is folder itself or lies inside it, without regard to case.
BOOL QorIsWithin(const STRING &path, const STRING &folder);

// Copies the tree from into to. Links below from are neither followed nor copied, and nothing is written
// through a link between root and a target (root is the folder the copy must stay in). TRUE when every
// file was copied.
BOOL QorCopyTree(const FILENAME &from, const FILENAME &to, const FILENAME &root);
// The same for one file, replacing an existing one; a link as source or target is refused.
BOOL QorCopyFile(const FILENAME &from, const FILENAME &to, const FILENAME &root);

// The version 6 migration into datafolder from an earlier version ("V3", "V4", "V5", or empty for an
// unknown one, taken as version 3); nothing happens when answer is 0 or the new folder is the old one or
// lies inside it. Sets the scripting engine's option in every case.
void QorMigrateSettings6(const FILENAME &datafolder, BOOL answer, const STRING &previousversion,
                         const STRING &homepath, const STRING &workpath);
// The version 5 migration of a version 4 program folder into datafolder, and the scripting option.
void QorMigrateSettings5(const FILENAME &datafolder, BOOL answer, const STRING &homepath);
// Creates the scripting engine's option key and sets "GlobalSCBs" to 0.
void QorSetScriptingOption();

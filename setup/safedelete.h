// The deletes of an uninstall, held to the product's own things: names from the uninstall record joined
// literally below their folder and never through a link, whole trees only where no folder of the system
// or of the users lies, the program group only inside a Programs folder, and file-type keys only while
// they are still the product's. The record can be edited by anyone with administrator rights, and older
// installs accepted any folder.
#pragma once

#include "framework/os/filename.h"
#include "framework/text/strings.h"

// A path that starts at a drive's root ("C:\") or at a share ("\\server\share").
BOOL IsFullPath(const STRING &path);

// folder\field + suffix, taken literally, for a field of a record's list; a null FILENAME (traced) for an
// empty field, one with a ".." part, an absolute path, a drive or a shell string, for a folder that is no
// full path, and when the path or any folder on its way below folder is a link.
FILENAME RecordedPath(const STRING &folder, const STRING &field, const char *suffix = "");

// Deletes the file at path, a path from RecordedPath; FALSE when it could not.
BOOL DeleteRecordedFile(const FILENAME &path);
// Removes the folder at path when it is empty and no link; FALSE when it stays.
BOOL RemoveEmptyFolder(const FILENAME &path);

// TRUE when the whole tree at path may be deleted: a full path that is no drive or share root and that
// neither is nor holds the Windows or system folder, a Program Files folder, the profiles folder or a
// user's profile, the Desktop, Documents, application-data or Start-menu folders, or the temporary folder.
BOOL MayDeleteTree(const STRING &path);
// Deletes the tree at path when MayDeleteTree allows it; FALSE (traced) when it refuses.
BOOL DeleteProductTree(const STRING &path);

// TRUE when group lies below the user's or all users' Programs folder and is neither of them.
BOOL IsProgramGroup(const STRING &group);

// Deletes the file types of the pairs "extension|class|..." that an install below installdir registered:
// an extension key only while its default value still names the pair's class (keys and values that others
// added stay), a class key only while its icon lies in installdir.
void DeleteFileTypes(const STRING &pairs, const STRING &installdir);

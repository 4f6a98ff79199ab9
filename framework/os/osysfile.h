// File-system operations on whole folders: path creation, recursive listing, tree copy and tree removal.
#pragma once

#include "framework/os/filename.h"
#include "framework/text/stringarray.h"

// The system's SetCurrentDirectory stays reachable as SetCurrentDirectoryA; without the macro the OSYS
// function keeps its own name in every file.
#undef SetCurrentDirectory

namespace OSYS {

// What is at path, by its attributes (a link counts as what it points to); FALSE for a NULL path.
BOOL Exists(const char *path);
BOOL IsFile(const char *path);
BOOL IsFolder(const char *path);

// Creates every missing folder of path, network paths ("\\server\share\...") included; TRUE when path
// is a folder at the end.
BOOL CreateDirectoryPath(const FILENAME &path);
// Counts the files and folders below dir whose names match pattern and, with a list, adds their paths:
// a folder's contents always stand before the folder. Folders whose names begin with "." are skipped;
// links to folders (junctions, symbolic links) are listed but never entered.
int ListFiles(const FILENAME &dir, const char *pattern, STRINGARRAY *list, BOOL recursive);
// Copies the listed files and folders below from to the same places below to, each folder before its
// contents; TRUE when every file was copied. keepexisting leaves existing files alone.
BOOL CopyFileList(const FILENAME &from, const FILENAME &to, const STRINGARRAY &list, BOOL keepexisting);
BOOL CopyDirectoryTree(const FILENAME &from, const FILENAME &to, const char *pattern, BOOL recursive,
                       BOOL keepexisting);
// Deletes the matching files, then the folders, dir itself last; a link inside the tree is removed as a
// link and what it points to stays. Returns the number of folders it tried to remove; callers check
// Exists where it matters.
int DeleteDirectoryTree(const FILENAME &dir, const char *pattern, BOOL recursive);
BOOL SetCurrentDirectory(const FILENAME &path);

} // namespace OSYS

// FILENAME, the path type: every construction expands shell strings and normalises the separators.
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <windows.h>

#include "framework/os/owned.h"
#include "framework/text/strings.h"

// The system's RemoveDirectory stays reachable as RemoveDirectoryA; without the macro FILENAME keeps
// its own name in every file.
#undef RemoveDirectory

#define FILENAME_SHELLSTRINGS 32
// fsopen's share argument that derives the sharing from the mode.
#define FILENAME_SHARE_BYMODE (-1)

// A path without a trailing "\" and with "\" as its only separator; null only when made from NULL.
class FILENAME : public STRING {
public:
  FILENAME() = default;
  // Special names "<self>", "<tmp>" and "<temp>" (any case), then shell-string expansion.
  FILENAME(const char *text);
  FILENAME(const STRING &text);
  // name joined to dir unless name is absolute; a NULL or empty dir counts as ".".
  FILENAME(const STRING &dir, const STRING &name);
  // dir\sub\name, each empty part counting as ".", with every "\.\" made "\".
  FILENAME(const STRING &dir, const STRING &sub, const STRING &name);
  FILENAME(const FILENAME &other);
  FILENAME &operator=(const FILENAME &other) = default;
  FILENAME &operator=(const char *text);
  // A path taken as it stands, without special names or expansion: names found on disk are no shell
  // strings, and "%USERNAME%.txt" must stay that file.
  static FILENAME Literal(const STRING &path);

  // The last component, the path before it ("." when there is none), and whether the path starts at a
  // root, a drive or "~".
  FILENAME GetName() const;
  FILENAME GetDirectory() const;
  BOOL IsAbsolute() const;

  // Opens a C stream with a sharing mode; share -1 derives it from mode ("w"/"a"/"r+" deny everyone,
  // "r" denies writers). NULL on failure; the caller closes the stream (OWNEDSTREAM does).
  static FILE *fsopen(const FILENAME &path, const char *mode, int share = FILENAME_SHARE_BYMODE);

  BOOL Exists() const;
  BOOL IsDirectory() const;
  BOOL IsFile() const;
  // -1 when the size cannot be read.
  int64_t GetSize() const;
  // The Windows file attributes; -1 when they cannot be read.
  int GetAttributes() const;
  BOOL SetAttributes(int attributes) const;
  BOOL SetReadOnly(BOOL readonly) const;
  BOOL Remove() const;
  BOOL MakeDirectory() const;
  BOOL RemoveDirectory() const;
  // Copies the bytes (not attributes or times); without overwrite an existing destination makes it fail
  // untouched.
  BOOL Copy(const FILENAME &destination, BOOL overwrite) const;
  // Renames within this file's own folder to the last component of newname.
  BOOL Rename(const FILENAME &newname, BOOL overwrite) const;

private:
  void Construct(const char *text);
};

// Fills the built-in shell strings once per process; TRUE when this call did the filling.
BOOL ShellStringsInit();
// Stores or replaces one shell string (name in percent form, value the folder); up to 32 names.
void ShellStringSet(const char *name, const char *value, int flag);

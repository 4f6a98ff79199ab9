// The uninstaller's move out of the product's folder: the program and its language modules are copied into
// a private folder below TEMP and started from there, so that the product's folder can be deleted.
#pragma once

#include "framework/os/filename.h"

class RELOCATION {
public:
  RELOCATION() = default;
  RELOCATION(const RELOCATION &) = delete;
  RELOCATION &operator=(const RELOCATION &) = delete;

  // Copies the program and the "setup*.dll" files of productdir into a fresh private folder below TEMP.
  // FALSE (and nothing left behind) when TEMP names no folder, productdir holds fewer than two such files
  // or a copy fails.
  BOOL Prepare(const char *programpath, const STRING &productdir);
  // Starts the copied program under the name it was copied as, in its folder, without waiting.
  BOOL Start(const STRING &arguments);
  // Removes the folder Prepare made.
  void Discard();

private:
  FILENAME Folder;
  FILENAME Program;
};

// Run by a relocated copy (its program lies in such a private folder of TEMP): schedules the folder's files
// and the folder itself for deletion at the next restart. Does nothing for a program anywhere else.
void ScheduleRelocationRemoval(const char *programpath);

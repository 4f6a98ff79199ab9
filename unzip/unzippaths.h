// The extraction root and the folders of each member below it ("checkdir"): creates what is
// missing, never goes through a link below the root, and refuses paths the system cannot hold.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "unzip/zipdirectory.h"

// The longest path the engine writes: the system's MAX_PATH less the terminating zero.
#define UNZIPPATHS_MAXPATH 259

class UNZIPPATHS {
public:
  explicit UNZIPPATHS(ZIPREPORT &report) : Report(report) {}

  // Makes folder the extraction root: a trailing "/" is dropped unless it follows a drive
  // ("C:/" is the drive's root), a bare drive means its current folder, and a missing folder
  // is created (its last level only) unless freshening. An empty folder is the current one.
  // Returns UNZIP_OK or the error result.
  int PrepareRoot(const std::string &folder, bool freshen);
  // True when blanks must become "_" because the root's volume is a FAT one.
  bool OnFatVolume() const { return FatVolume; }

  // Builds the path of a mapped member below the root: the folders of parts (all of them
  // when folderEntry, else all but the last part, the file name) are created when missing.
  // member names the member in messages. Returns UNZIP_OK or the member's error result;
  // *skip is set when freshening meets a missing folder, *created when a folder was made.
  int BuildPath(const std::vector<std::string> &parts, bool folderEntry, const std::string &member, bool freshen,
                std::string *path, bool *skip, bool *created);

private:
  int EnterFolder(std::string *path, const std::string &member, bool freshen, bool *skip, bool *created);
  int TooLong(const std::string &path);
  void FindVolumeType();

  ZIPREPORT &Report;
  std::string Root; // ends in "/" unless it is the current folder
  bool FatVolume = false;
  // Folders this run created or found to be real folders: they need no second look.
  std::unordered_set<std::string> Known;
};

// Mapping of a stored member name to the folder and file names it becomes below the extraction
// root, refusing every name that would reach outside the root or name a device.
#pragma once

#include <string>
#include <vector>

struct ZIPNAME_RULES {
  bool junkPaths;          // "-j": only the part after the last "/"
  bool blanksToUnderscore; // "-s", or a FAT target volume
  bool keepVersion;        // "-V": keep a ";" version number
};

enum ZIPNAME_RESULT {
  ZIPNAME_FILE,   // folders, then the file name
  ZIPNAME_FOLDER, // a folder entry: only folders (possibly none)
  ZIPNAME_EMPTY,  // nothing is left of the name
  ZIPNAME_DOTS,   // a file name of nothing but "." parts: it names the root itself
  ZIPNAME_OUTSIDE // absolute, drive letter, "..", a device name or a separator smuggled in
};

// Maps a stored name whose "\" are already "/". The parts are written to *parts (emptied
// first): the folders from the root down and, for ZIPNAME_FILE, the file name last.
// Within a name Control-V takes the next character literally, ":" becomes "_", a blank
// becomes "_" by the rules, other control characters are dropped and "." parts are left out.
ZIPNAME_RESULT ZipMapName(const std::string &stored, const ZIPNAME_RULES &rules, std::vector<std::string> *parts);

// True when part (one folder or file name) would address a device instead of a file
// ("NUL", "con.txt", "COM1 ", ...).
bool ZipIsDeviceName(const std::string &part);

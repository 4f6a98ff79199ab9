// The unzip engine's command line: option letters, the archive, member patterns, "-x" and "-d".
#pragma once

#include <string>
#include <vector>

#include "unzip/zipdirectory.h"

struct UNZIPOPTIONS {
  int textMode = 0;          // "-a", "-aa": accepted; members are always written as stored
  bool binary = false;       // "-b"
  bool toConsole = false;    // "-c": member data to standard output
  bool toPipe = false;       // "-p": the same, as a mode of its own
  bool freshen = false;      // "-f": only files that exist and are older
  bool junkPaths = false;    // "-j"
  bool listShort = false;    // "-l"
  bool never = false;        // "-n": never replace
  bool overwrite = false;    // "-o": replace without asking (always so here)
  int quiet = 0;             // "-q", "-qq"
  bool blanks = false;       // "-s": blanks in names become "_"
  bool test = false;         // "-t"
  bool update = false;       // "-u": like freshen, and new files too
  bool listVerbose = false;  // "-v": fills the listing
  bool comment = false;      // "-z": the archive comment, and no member unless listed or tested
  bool keepCase = false;     // "-U"
  bool keepVersion = false;  // "-V"
  bool volumeLabels = false; // "-$"

  std::string archive; // every "\" turned into "/"
  std::vector<std::string> includes;
  std::vector<std::string> excludes;
  bool haveRoot = false;
  std::string root;

  bool Lists() const { return listShort || listVerbose; }
  bool ToStandardOutput() const { return toConsole || toPipe; }
  // Asked only for the comment: nothing is extracted.
  bool CommentOnly() const { return comment && !Lists() && !test && !ToStandardOutput(); }
  bool Writes() const { return !Lists() && !test && !ToStandardOutput() && !comment; }
};

// Parses argv[1..argc) into *options. Returns UNZIP_OK, or UNZIP_BADOPTIONS after writing the
// message and the usage text. *none is set when there is no archive (usage written, result 0).
int UnzipParseOptions(int argc, char **argv, UNZIPOPTIONS *options, bool *none, ZIPREPORT &report);

// The unzip engine's entry, called in-process with an argument vector like a command-line
// program, and the process-wide listing that its "-v" call fills.
#pragma once

#include <stdint.h>

#include <vector>

#include "framework/text/strings.h"
#include "unzip/zipformat.h"

// The members of the last listed archive, in archive order, every one of them.
class UNZIPLISTING {
public:
  void Clear();
  void Add(const char *name, int64_t size);
  int Count() const { return static_cast<int>(Names.size()); }
  // The entry's name with every "\" as "/"; an empty STRING past the last entry.
  STRING Name(int index) const;
  // The entry's uncompressed size; 0 past the last entry.
  int64_t Size(int index) const;

  // Sum of the uncompressed sizes, read by the copy engine for its progress bar.
  int64_t Total = 0;

private:
  std::vector<STRING> Names;
  std::vector<int64_t> Sizes;
};

// One per process: only one archive is listed and extracted at a time.
extern UNZIPLISTING UnzipListing;

// Runs the engine: argv[0] is the program name, then options, the archive (wildcards allowed),
// member patterns, "-x" and exclude patterns, "-d" and the extraction folder. Returns one of
// the UNZIP_ results, the highest of all archives. Not re-entrant.
int UnzipRun(int argc, char **argv);

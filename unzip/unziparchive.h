// One archive of an unzip call: its directory walked once, each selected member listed,
// extracted or tested, and the include and exclude patterns that selected nothing reported.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "unzip/unzipfiles.h"
#include "unzip/unzipoptions.h"
#include "unzip/unzippaths.h"
#include "unzip/zipdirectory.h"

// Which members the include and exclude patterns of a call select; remembers which patterns
// were used.
class UNZIPSELECTION {
public:
  UNZIPSELECTION(const std::vector<std::string> &includes, const std::vector<std::string> &excludes);
  bool Selects(const ZIPMEMBER &member);
  // Names the patterns that matched nothing; true when one of them was an include pattern.
  bool ReportUnmatched(ZIPREPORT &report) const;

private:
  static bool AnyMatch(const std::vector<std::string> &patterns, std::vector<bool> &used, const ZIPMEMBER &member);

  const std::vector<std::string> &Includes;
  const std::vector<std::string> &Excludes;
  std::vector<bool> IncludeUsed;
  std::vector<bool> ExcludeUsed;
};

// The engine's buffers of one call, allocated once for all its archives.
struct UNZIPBUFFERS {
  uint8_t *input;  // UNZIPFILES_INPUTBUFFER bytes
  uint8_t *output; // UNZIPFILES_OUTPUTBUFFER bytes
};

// Opens the archive at path into file; UNZIP_OK, or the result for a folder or a file that cannot be
// opened, with its message.
int UnzipOpenArchive(const std::string &path, UNZIPARCHIVEFILE &file, ZIPREPORT &report);
// Lists, tests or extracts the selected members of the archive at path as the options say;
// returns the archive's result. Messages go to report, progress and listings to progress.
int UnzipProcessArchive(const std::string &path, const UNZIPOPTIONS &options, UNZIPPATHS &paths,
                        const UNZIPBUFFERS &buffers, ZIPREPORT &report, ZIPREPORT &progress);

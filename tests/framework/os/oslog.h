// A trace log in a fresh current folder for one test, so that trace lines and assertion reports can be read.
#pragma once

#include <string>

#include "tests/support/testsupport.h"

namespace OSTEST {

// Opens "/LOGIT:" in a fresh current folder with the given levels ("/D:n") and closes it on destruction.
class TRACE {
public:
  explicit TRACE(unsigned levels = 0);
  ~TRACE();
  TRACE(const TRACE &) = delete;
  TRACE &operator=(const TRACE &) = delete;
  // The log so far (closes and reopens it with "/LOGITKEEP" so every line is on disk).
  std::string Content();
  // How often text occurs in the log.
  size_t Count(const std::string &text);
  const TESTSUPPORT::TEMPFOLDER &Folder() const { return Here.Folder(); }

private:
  TESTSUPPORT::INFOLDER Here;
  std::string Path;
};

// Milliseconds of the high-resolution clock (GetTickCount is too coarse for short waits under Wine).
double NowMs();

} // namespace OSTEST

// One trace capture for the tests: a trace log in a fresh current folder, read back as text.
#pragma once

#include <stddef.h>

#include <string>

#include "tests/support/testsupport.h"

namespace TESTSUPPORT {

// Opens the trace with opening (a switch that takes a file name, "/LOGIT:" by default) into a log in a
// fresh current folder, adds the levels ("/D:n") when given, and closes the trace when destroyed.
class TRACECAPTURE {
public:
  explicit TRACECAPTURE(unsigned levels = 0, const char *opening = "/LOGIT:");
  ~TRACECAPTURE();
  TRACECAPTURE(const TRACECAPTURE &) = delete;
  TRACECAPTURE &operator=(const TRACECAPTURE &) = delete;

  // The log as written so far (the trace writes every line straight through).
  std::string Content() const;
  // How often text occurs in the log.
  size_t Count(const std::string &text) const;
  const std::string &Path() const { return Log; }
  const TEMPFOLDER &Folder() const { return Here.Folder(); }

private:
  INFOLDER Here;
  std::string Log;
};

// How often needle occurs in text.
size_t CountOf(const std::string &text, const std::string &needle);

} // namespace TESTSUPPORT

// The trace capture of the tests.
#include "tests/support/tracecapture.h"

#include <gtest/gtest.h>

#include "framework/app/orlix.h"

namespace TESTSUPPORT {

// Here is declared before Log, so it is built first and the log lies in the fresh current folder.
// The switch passed is opening followed by the path, as in "/LOGIT:...\trace.log".
TRACECAPTURE::TRACECAPTURE(unsigned levels, const char *opening) : Log(Here.Folder().File("trace.log")) {
  EXPECT_TRUE(LogitSwitch((opening + Log).c_str()));
  // With levels 0 no "/D:" switch is sent.
  if (levels)
    LogitSwitch(("/D:" + std::to_string(levels)).c_str());
}

TRACECAPTURE::~TRACECAPTURE() { LogitSwitch("/LOGITCLOSE"); }

std::string TRACECAPTURE::Content() const { return ReadFile(Log); }

size_t TRACECAPTURE::Count(const std::string &text) const { return CountOf(Content(), text); }

size_t CountOf(const std::string &text, const std::string &needle) {
  size_t count = 0;
  // The search resumes one character after each hit, so overlapping hits count: "aa" occurs twice
  // in "aaa".
  for (size_t pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + 1))
    count++;
  return count;
}

} // namespace TESTSUPPORT

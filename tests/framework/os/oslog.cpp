// The trace log helper of the operating-system tests.
#include "tests/framework/os/oslog.h"

#include <gtest/gtest.h>

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"

namespace OSTEST {

TRACE::TRACE(unsigned levels) : Path(Here.Folder().File("trace.log")) {
  EXPECT_TRUE(LogitSwitch(("/LOGIT:" + Path).c_str()));
  if (levels)
    LogitSwitch(("/D:" + std::to_string(levels)).c_str());
}

TRACE::~TRACE() { LogitSwitch("/LOGITCLOSE"); }

std::string TRACE::Content() {
  LogitSwitch("/LOGITCLOSE");
  std::string content = TESTSUPPORT::ReadFile(Path);
  LogitSwitch(("/LOGITKEEP:" + Path).c_str());
  return content;
}

size_t TRACE::Count(const std::string &text) {
  std::string content = Content();
  size_t count = 0;
  for (size_t pos = content.find(text); pos != std::string::npos; pos = content.find(text, pos + 1))
    count++;
  return count;
}

double NowMs() {
  int64_t count = 0, frequency = 1;
  OSYS::GetPerformanceCounter(&count, &frequency);
  return static_cast<double>(count) * 1000.0 / static_cast<double>(frequency);
}

} // namespace OSTEST
